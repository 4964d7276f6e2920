#pragma once

#include <windows.h>

namespace vcl {

// Holds a shown window's drawing back while it lives, then draws it again, however the scope is left: WM_SETREDRAW
// FALSE clears WS_VISIBLE, so a window left so would count as hidden. A window that is not shown draws nothing and
// is left alone, since turning its drawing on would mark it visible. A caret in it is hidden meanwhile: moved while
// nothing is drawn, it would be left on the screen where it no longer stands.
class HeldDrawing {
public:
    // Drawn again whole, with `redrawFlags`.
    HeldDrawing(HWND window, UINT redrawFlags) : HeldDrawing(window, redrawFlags, nullptr) {}
    // A control whose window procedure was replaced: WM_SETREDRAW goes to `controlProc`, its own, directly, so that
    // the procedure that replaced it never takes it for a message from outside. Where the control keeps the message
    // to itself and stays visible (Wine's edit control does), DefWindowProc's documented handling holds the window.
    HeldDrawing(HWND window, UINT redrawFlags, WNDPROC controlProc)
        : window_(IsWindowVisible(window) ? window : nullptr), redrawFlags_(redrawFlags), controlProc_(controlProc)
    {
        Hold();
    }
    // Drawn again only where something waited to be drawn as drawing was held, since holding it throws that away:
    // what changed on the screen meanwhile the caller draws itself.
    struct OnlyWhatWaited {};
    HeldDrawing(HWND window, WNDPROC controlProc, OnlyWhatWaited)
        : window_(IsWindowVisible(window) ? window : nullptr),
          redrawFlags_(0),
          controlProc_(controlProc),
          waited_(window_ && GetUpdateRect(window_, nullptr, FALSE))
    {
        Hold();
    }
    ~HeldDrawing()
    {
        if (!window_)
            return;
        if (heldByDefault_)
            DefWindowProcW(window_, WM_SETREDRAW, TRUE, 0);
        SetRedraw(TRUE);
        if (redrawFlags_)
            RedrawWindow(window_, nullptr, nullptr, redrawFlags_);
        else if (waited_)
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
        if (caretHidden_)
            ShowCaret(window_);
    }
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

private:
    void Hold()
    {
        if (!window_)
            return;
        caretHidden_ = HideCaret(window_);
        SetRedraw(FALSE);
        heldByDefault_ = controlProc_ && IsWindowVisible(window_);
        if (heldByDefault_)
            DefWindowProcW(window_, WM_SETREDRAW, FALSE, 0);
    }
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
    const bool waited_ = false;
    bool caretHidden_ = false;
    bool heldByDefault_ = false;
};

}  // namespace vcl
