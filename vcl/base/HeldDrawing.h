#pragma once

#include <windows.h>

namespace vcl {

// Holds a shown window's drawing back while it lives, then draws it again with `redrawFlags`, however the scope
// is left: WM_SETREDRAW FALSE clears WS_VISIBLE, so a window left so would count as hidden. A window that is not
// shown draws nothing and is left alone, since turning its drawing on would mark it visible.
class HeldDrawing {
public:
    HeldDrawing(HWND window, UINT redrawFlags)
        : window_(IsWindowVisible(window) ? window : nullptr), redrawFlags_(redrawFlags)
    {
        if (window_)
            SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    }
    ~HeldDrawing()
    {
        if (!window_)
            return;
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(window_, nullptr, nullptr, redrawFlags_);
    }
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

private:
    const HWND window_;
    const UINT redrawFlags_;
};

}  // namespace vcl
