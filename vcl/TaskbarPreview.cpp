#include "vcl/TaskbarPreview.h"

#include <dwmapi.h>

#include <cwchar>
#include <iterator>

#include "vcl/Handles.h"
#include "vcl/PreviewSize.h"
#include "vcl/ProcAddress.h"
#include "vcl/WindowPicture.h"

namespace vcl {
namespace {

// Timers on the window the preview serves.
constexpr UINT_PTR kAttachTimer = 1;
constexpr UINT_PTR kGapTimer = 2;
// How long after the shell is told its pictures are stale it is told again at the earliest.
constexpr UINT kGapMs = 500;

// Marks the picture as being drawn while it lives, however the drawing ends.
class Drawing {
public:
    explicit Drawing(bool& drawing) noexcept : drawing_(drawing) { drawing_ = true; }
    ~Drawing() { drawing_ = false; }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

private:
    bool& drawing_;
};

HMODULE LoadDwmapi()
{
    wchar_t path[MAX_PATH];
    const wchar_t name[] = L"\\dwmapi.dll";
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + std::size(name) > MAX_PATH)
        return nullptr;
    wcscpy(path + length, name);
    return LoadLibraryW(path);
}

// Loading dwmapi with the program costs every start-up the library, while the shell asks for pictures only after
// the window is shown; once loaded, it stays for the program's life.
const DwmFunctions& LoadedDwm()
{
    static const struct Loaded {
        UniqueModule dwmapi{LoadDwmapi()};
        DwmFunctions functions = ResolveDwmFunctions(dwmapi.get());
    } loaded;
    return loaded.functions;
}

}  // namespace

DwmFunctions ResolveDwmFunctions(HMODULE dwmapi)
{
    DwmFunctions functions;
    if (!dwmapi)
        return functions;
    if (auto set = ProcAddress<decltype(&DwmSetWindowAttribute)>(dwmapi, "DwmSetWindowAttribute"))
        functions.setWindowAttribute = set;
    if (auto set = ProcAddress<decltype(&DwmSetIconicThumbnail)>(dwmapi, "DwmSetIconicThumbnail"))
        functions.setIconicThumbnail = set;
    if (auto invalidate = ProcAddress<decltype(&DwmInvalidateIconicBitmaps)>(dwmapi, "DwmInvalidateIconicBitmaps"))
        functions.invalidateIconicBitmaps = invalidate;
    return functions;
}

const DwmFunctions& SystemDwmFunctions()
{
    static const DwmFunctions system{
        [](HWND window, DWORD attribute, LPCVOID value, DWORD size) {
            const auto& set = LoadedDwm().setWindowAttribute;
            return set ? set(window, attribute, value, size) : E_NOTIMPL;
        },
        [](HWND window, HBITMAP picture, DWORD flags) {
            const auto& set = LoadedDwm().setIconicThumbnail;
            return set ? set(window, picture, flags) : E_NOTIMPL;
        },
        [](HWND window) {
            const auto& invalidate = LoadedDwm().invalidateIconicBitmaps;
            return invalidate ? invalidate(window) : E_NOTIMPL;
        },
    };
    return system;
}

// A timer's WM_TIMER comes after the WM_PAINT messages that wait (GetMessage takes them in that order), so the
// library is loaded after the first paint. Without a timer the attributes are set at once.
void TaskbarPreview::Attach(HWND window)
{
    if (!SetTimer(window, kAttachTimer, USER_TIMER_MINIMUM, nullptr))
        SetAttributes(window);
}

// The shell then asks the window for its thumbnail instead of drawing it from the window itself. A system without
// composition refuses them, and shows the window's own pictures, as without them.
//
// Peek's picture "must not be larger than the client area of the window", and this window has no size: no picture
// of the form meets that, and what the shell shows for such a window is not documented. Peek is turned off for it
// instead, which its attribute documents ("Do not show peek preview for the window").
void TaskbarPreview::SetAttributes(HWND window)
{
    const BOOL on = TRUE;
    Calls.setWindowAttribute(window, DWMWA_FORCE_ICONIC_REPRESENTATION, &on, sizeof on);
    Calls.setWindowAttribute(window, DWMWA_HAS_ICONIC_BITMAP, &on, sizeof on);
    Calls.setWindowAttribute(window, DWMWA_DISALLOW_PEEK, &on, sizeof on);
}

std::optional<LRESULT> TaskbarPreview::Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND form)
{
    switch (message) {
    case WM_DWMSENDICONICTHUMBNAIL:
        // The largest size the shell accepts: the width in the high word, the height in the low one.
        HandOverThumbnail(window, form, {HIWORD(lParam), LOWORD(lParam)});
        return 0;
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
        // Not sent once Peek is turned off. Should it come all the same, no picture fits a window of no size: the
        // shell shows its own once it has waited for one, and holds none of the program's.
        return 0;
    case WM_DWMCOMPOSITIONCHANGED:
        // Windows 7 refuses the attributes while composition is off, as it may be at the start (the Basic theme,
        // Remote Desktop), and tells every top-level window when it comes back; setting them again is harmless.
        // Windows 8 and later compose always and send this never.
        SetAttributes(window);
        return 0;
    case WM_TIMER:
        if (wParam == kAttachTimer) {
            KillTimer(window, kAttachTimer);
            SetAttributes(window);
            return 0;
        }
        if (wParam == kGapTimer) {
            KillTimer(window, kGapTimer);
            if (freshness_.GapEnded())
                TellStale(window);
            return 0;
        }
        break;
    }
    return std::nullopt;
}

// The form draws itself for the picture, hidden or shown; the look changes its drawing reports are the picture's.
// The shell keeps a copy: the picture is the program's to free.
void TaskbarPreview::HandOverThumbnail(HWND window, HWND form, SIZE largest)
{
    RECT client{};
    if (!form || !GetClientRect(form, &client))
        return;
    const ScreenSize size = PreviewSize({client.right, client.bottom}, {largest.cx, largest.cy});
    if (size.width == 0)
        return;
    UniqueBitmap picture;
    {
        const Drawing drawing(drawing_);
        picture = ClientPicture(form, {size.width, size.height});
    }
    if (picture && SUCCEEDED(Calls.setIconicThumbnail(window, picture.get(), DWM_SIT_DISPLAYFRAME)))
        freshness_.HandedOver();
}

void TaskbarPreview::LookChanged(HWND window)
{
    if (!drawing_ && freshness_.LookChanged())
        TellStale(window);
}

// Without a timer the gap ends at once: the shell is then told at every change it holds a picture for.
void TaskbarPreview::TellStale(HWND window)
{
    Calls.invalidateIconicBitmaps(window);
    if (!SetTimer(window, kGapTimer, kGapMs, nullptr))
        freshness_.GapEnded();
}

}  // namespace vcl
