#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "vcl/PreviewFreshness.h"

namespace vcl {

// The Desktop Window Manager's calls the preview makes (dwmapi, Windows 7 and later). A test stands in for them,
// as Wine's are stubs.
struct DwmFunctions {
    std::function<HRESULT(HWND window, DWORD attribute, LPCVOID value, DWORD size)> setWindowAttribute;
    std::function<HRESULT(HWND window, HBITMAP picture, DWORD flags)> setIconicThumbnail;
    std::function<HRESULT(HWND window)> invalidateIconicBitmaps;
};

// Those of `dwmapi`; empty where it lacks them, as a system older than Windows 7 does.
DwmFunctions ResolveDwmFunctions(HMODULE dwmapi);
// The running system's, which load dwmapi at the first of them called; where it cannot be, each fails.
const DwmFunctions& SystemDwmFunctions();

// The shell's pictures of a window that stands for another, as the application's window, which carries the
// taskbar button, stands for the form: the taskbar's thumbnail, drawn from the form as it looks now, and only when
// the shell asks. Peek, a full-size picture no larger than the window that carries the button, has none to show
// for a window of no size: it is turned off.
class TaskbarPreview {
public:
    // Asks the shell to take `window`'s pictures from the program, once the paints that wait are done.
    void Attach(HWND window);
    // The shell's requests to `window`, and the preview's own timers on it; null for every other message.
    std::optional<LRESULT> Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND form);
    // The form's look changed: a picture the shell holds of it is stale.
    void LookChanged(HWND window);

    DwmFunctions Calls = SystemDwmFunctions();

private:
    void SetAttributes(HWND window);
    void HandOverThumbnail(HWND window, HWND form, SIZE largest);
    void TellStale(HWND window);

    PreviewFreshness freshness_;
    bool drawing_ = false;
};

}  // namespace vcl
