#include "vcl/Form.h"

#include "vcl/base/WindowAttachment.h"

namespace vcl {

TControl* TForm::FocusedControl() const
{
    const HWND focus = GetFocus();
    for (TControl* control : components_.Controls())
        if (control->Handle() == focus)
            return control;
    return nullptr;
}

void TForm::RememberFocus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(Handle(), focus))
        focus_ = focus;
}

void TForm::RestoreFocus()
{
    if (!focus_ || !IsChild(Handle(), focus_))
        focus_ = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (focus_)
        SetFocus(focus_);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TForm* form = WindowObject<TForm>(window, message, lParam);
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) {
        form->window_.reset(window);
        EnableFrameScaling(form->DpiCalls, window);
    }
    if (message == WM_NCDESTROY) {
        // The system destroys the window (it was closed): nothing is left for the owner to destroy.
        form->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing a handler throws may reach the system: it is shown the way the application shows errors.
    try {
        return form->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        form->owner_->ShowException(std::current_exception());
        return 0;
    }
}

// The form's own handling comes first and runs whatever a bound handler then does, so that no handler can
// keep the form from ending the program, rescaling, keeping its focus or showing its taskbar button.
LRESULT TForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::optional<LRESULT> answer = OwnAnswer(message, wParam, lParam);
    for (const MessageBinding& binding : class_.messages) {
        if (binding.message == message) {
            TMessage bound{message, wParam, lParam, answer.value_or(0)};
            binding.handle(*this, bound);
            if (bound.Handled)
                return bound.Result;
            break;
        }
    }
    return answer ? *answer : DefWindowProcW(window, message, wParam, lParam);
}

// Null where the default procedure is to answer.
std::optional<LRESULT> TForm::OwnAnswer(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // An edit control reports the program's own EM_REPLACESEL with EN_CHANGE too: observed, not documented.
        // Without it, a hidden form's preview would show the lines logged meanwhile only once the form is shown.
        owner_->FormLookChanged();
        if (TControl* control = lParam ? components_.WithCommandId(LOWORD(wParam)) : nullptr)
            control->Notify(HIWORD(wParam));
        return 0;
    case WM_PAINT:
    case WM_CTLCOLOREDIT:
        // The form, or a control, is about to be drawn.
        owner_->FormLookChanged();
        return std::nullopt;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        owner_->FormLookChanged();
        // Without this a frame with controls inside paints its inside black on some systems.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case DM_GETDEFID: {
        // Enter presses the focused button, as in a dialog; the dialog manager asks the form which that is.
        TControl* focused = FocusedControl();
        if (focused && dynamic_cast<TButton*>(focused))
            return MAKELRESULT(GetDlgCtrlID(focused->Handle()), DC_HASDEFID);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            RememberFocus();
        else
            RestoreFocus();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
        if (flags & SWP_SHOWWINDOW)
            hiddenWithOwner_ = false;
        // A form hidden as its owner minimises, whoever asked for the minimise, leaves the owner's button alone:
        // it is the way back. Whether the owner is iconic yet by then is not documented.
        if ((flags & SWP_SHOWWINDOW) || ((flags & SWP_HIDEWINDOW) && !hiddenWithOwner_))
            owner_->FormVisibilityChanged();
        return std::nullopt;
    }
    case kAccessibleObjectAskedMessage:
        // Naming starts COM, which a run that no screen reader asks has no need of. The window is looked for among
        // the form's own, as any program may send any number.
        for (TControl* control : components_.Controls())
            if (control->Handle() == reinterpret_cast<HWND>(lParam))
                names_.Give(*Annotation, *control);
        return 0;
    case WM_SHOWWINDOW:
        return FollowOwner(wParam != FALSE, lParam);
    case kGetDpiScaledSizeMessage: {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        *size = ScaledSize(*size, static_cast<UINT>(wParam));
        return TRUE;
    }
    case WM_DPICHANGED:
        ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DESTROY:
        names_.TakeBack();
        owner_->FormDestroyed(*this);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vcl
