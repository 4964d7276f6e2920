// What the application's window costs when it asks the shell for its taskbar pictures, in a process of its own as
// at Vantrel's first tick: the Desktop Window Manager's library loaded and the three attributes set. Prints it for
// scripts/bench, with whether the library was there before (another library may load it first).
// Run: scripts/wine-run build/win64/tests/bench/dwm_load.exe

#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>

#include "tests/bench/Measure.h"
#include "vcl/TaskbarPreview.h"

int wmain()
{
    // As Vantrel starts: the version 6 common controls, then a window of no size.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CAPTION, 0, 0, 0, 0, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    const bool loadedBefore = GetModuleHandleW(L"dwmapi.dll") != nullptr;
    const BOOL on = TRUE;
    const double start = Microseconds();
    const vcl::DwmFunctions& dwm = vcl::SystemDwmFunctions();
    dwm.setWindowAttribute(window, DWMWA_FORCE_ICONIC_REPRESENTATION, &on, sizeof on);
    dwm.setWindowAttribute(window, DWMWA_HAS_ICONIC_BITMAP, &on, sizeof on);
    dwm.setWindowAttribute(window, DWMWA_DISALLOW_PEEK, &on, sizeof on);
    PrintSample("dwm.attach", (Microseconds() - start) / 1000);
    PrintSample("dwm.loaded_before", loadedBefore ? 1 : 0);
    DestroyWindow(window);
    return 0;
}
