#pragma once

#include <windows.h>

namespace vcl {

// Holds a shown window's drawing back while it lives, then draws it again with `redrawFlags`, however the scope
// is left: WM_SETREDRAW FALSE clears WS_VISIBLE, so a window left so would count as hidden. A window that is not
// shown draws nothing and is left alone, since turning its drawing on would mark it visible.
class HeldDrawing {
public:
    HeldDrawing(HWND window, UINT redrawFlags) : HeldDrawing(window, redrawFlags, nullptr) {}
    // A control whose window procedure was replaced: WM_SETREDRAW goes to `controlProc`, its own, directly, so that
    // the procedure that replaced it never takes it for a message from outside.
    HeldDrawing(HWND window, UINT redrawFlags, WNDPROC controlProc)
        : window_(IsWindowVisible(window) ? window : nullptr), redrawFlags_(redrawFlags), controlProc_(controlProc)
    {
        if (window_)
            SetRedraw(FALSE);
    }
    ~HeldDrawing()
    {
        if (!window_)
            return;
        SetRedraw(TRUE);
        RedrawWindow(window_, nullptr, nullptr, redrawFlags_);
    }
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

private:
    void SetRedraw(BOOL redraw) const
    {
        if (controlProc_)
            CallWindowProcW(controlProc_, window_, WM_SETREDRAW, redraw, 0);
        else
            SendMessageW(window_, WM_SETREDRAW, redraw, 0);
    }

    const HWND window_;
    const UINT redrawFlags_;
    const WNDPROC controlProc_;
};

}  // namespace vcl
