#include "vcl/controls/Controls.h"

#include <commctrl.h>

#include "vcl/layout/LayoutValues.h"
#include "vcl/controls/TextInk.h"

namespace vcl {
namespace {

// Controls inside a frame report to the frame, not the form; the frame passes their notifications and
// colour requests on, so the form answers them as for its own controls.
LRESULT CALLBACK FrameSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, FrameSubclassProc, id);
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

bool TControl::ApplyProperty(const LayoutProperty& property, const EventBinder&)
{
    if (property.name == L"Left")
        bounds_.Left = IntegerValue(property);
    else if (property.name == L"Top")
        bounds_.Top = IntegerValue(property);
    else if (property.name == L"Width")
        bounds_.Width = IntegerValue(property);
    else if (property.name == L"Height")
        bounds_.Height = IntegerValue(property);
    else if (property.name == L"TabOrder")
        tabOrder_ = IntegerValue(property);
    else if (property.name == L"AccessibleName")
        accessibleName_ = StringValue(property);
    else if (TextPropertyName() && property.name == TextPropertyName())
        text_ = StringValue(property);
    else
        return false;
    return true;
}

void TControl::CreateHandle(HWND parent, const TBounds& place, HFONT font, int id)
{
    handle_
        = CreateWindowExW(ExStyle(), WindowClass(), text_.c_str(), Style() | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          place.Left, place.Top, place.Width, place.Height, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!handle_)
        throw Exception(L"Cannot create the window of " + Name());
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A class with a procedure of its own tells of the question there, rather than through one more procedure.
    if (!accessibleName_.empty() && !HasOwnWindowProcedure())
        systemProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TControl::NamedWindowProc)));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HandleCreated();
}

// A client asks the control's own window for its accessible object, and for the system's controls builds it from
// the control once the window has answered: the name is given while the question is being answered, so that
// nothing of it is loaded in a run that no client asks. When the system's object reads the name is not
// documented: at worst a client's first read finds none, and every later read finds it.
LRESULT CALLBACK TControl::NamedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TControl* control = FromHandle(window);
    if (message == WM_GETOBJECT)
        control->AccessibleObjectAsked();
    return CallWindowProcW(control->systemProc_, window, message, wParam, lParam);
}

void TControl::AccessibleObjectAsked() const
{
    if (!accessibleName_.empty())
        SendMessageW(GetAncestor(handle_, GA_ROOT), kAccessibleObjectAskedMessage, 0,
                     reinterpret_cast<LPARAM>(handle_));
}

void TControl::Place(const TBounds& place, HFONT font)
{
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetWindowPos(handle_, nullptr, place.Left, place.Top, place.Width, place.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    FontChanged();
}

TControl* TControl::FromHandle(HWND window)
{
    return reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::wstring TextOfWindow(HWND window)
{
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1)));
    return text;
}

std::wstring TControl::WindowText() const
{
    return TextOfWindow(handle_);
}

void TControl::ChangeWindowText(std::wstring_view text)
{
    SetWindowTextW(handle_, std::wstring(text).c_str());
}

bool TButton::ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent)
{
    if (property.name != L"OnClick")
        return TControl::ApplyProperty(property, bindEvent);
    OnClick = bindEvent(property);
    return true;
}

DWORD TButton::Style() const
{
    return BS_PUSHBUTTON | WS_TABSTOP;
}

void TButton::Notify(WORD code)
{
    if (code == BN_CLICKED && OnClick)
        OnClick(this);
}

DWORD TGroupBox::Style() const
{
    return BS_GROUPBOX;
}

void TGroupBox::HandleCreated()
{
    SetWindowSubclass(Handle(), FrameSubclassProc, 0, 0);
}

DWORD TLabel::Style() const
{
    return SS_LEFTNOWORDWRAP;
}

// Fonts differ in width between systems and scales; a label cut to a fixed width would lose its last word,
// and one cut to its text's advances the ink of a last glyph that reaches past them.
void TLabel::FitToText()
{
    const SIZE extent = InkExtent(reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0)), WindowText());
    SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DWORD TEdit::Style() const
{
    return ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
}

}  // namespace vcl
