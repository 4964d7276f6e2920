#include "vcl/Controls.h"

#include <commctrl.h>

#include "vcl/LayoutValues.h"
#include "vcl/TextInk.h"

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

// A multi-line edit asks for every key, Tab included; the memo types returns but lets Tab move the focus
// on, as a memo does by default.
LRESULT CALLBACK MemoSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        return code;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, MemoSubclassProc, id);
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
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HandleCreated();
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

// Each question about lines walks the control's list of them, which grows with the log. The memo clears the
// modify flag after each append, so while the flag stays clear and the length is the one it left, the last line
// is still its own and nothing needs to be asked.
bool TMemo::LastLineHasText(int end) const
{
    const HWND memo = Handle();
    if (end == appendedEnd_ && !SendMessageW(memo, EM_GETMODIFY, 0, 0))
        return appendedHasText_;
    return SendMessageW(memo, EM_LINELENGTH, end, 0) > 0;
}

void TMemo::AppendLine(std::wstring_view line)
{
    const HWND memo = Handle();
    const int end = GetWindowTextLengthW(memo);
    // The new line must not be glued to a last line the user left unfinished.
    std::wstring text = LastLineHasText(end) ? L"\r\n" : L"";
    text += line;

    DWORD start = 0, stop = 0;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
    if (start == static_cast<DWORD>(end) && stop == start) {
        SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        // An edit control with the focus brings its caret into view itself as text goes in; one without it
        // does not, and asking again walks the log's lines once more.
        if (GetFocus() != memo)
            SendMessageW(memo, EM_SCROLLCARET, 0, 0);
    } else {
        // Read before the selection is touched: moving it may scroll the caret into view.
        const LRESULT firstVisible = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
        // Selections come back ordered; deselecting collapses one onto the caret, which tells which end it was.
        SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        DWORD caret = 0;
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        const DWORD anchor = caret == start ? stop : start;

        // The append scrolls to the end and the view goes back: drawn at neither step, the reader sees no jump.
        SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
        SendMessageW(memo, EM_SETSEL, end, end);
        SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(memo, EM_SETSEL, anchor, caret);
        SendMessageW(memo, EM_LINESCROLL, 0, firstVisible - SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
        SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(memo, nullptr, nullptr, RDW_INVALIDATE);
    }
    SendMessageW(memo, EM_SETMODIFY, FALSE, 0);
    appendedEnd_ = end + static_cast<int>(text.size());
    appendedHasText_ = !line.empty();
}

bool TMemo::ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent)
{
    if (property.name != L"Lines.Strings")
        return TControl::ApplyProperty(property, bindEvent);
    const std::vector<std::wstring>& lines = StringListValue(property);
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? L"" : L"\r\n") + lines[i];
    SetInitialText(std::move(text));
    return true;
}

DWORD TMemo::Style() const
{
    return ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP;
}

void TMemo::HandleCreated()
{
    // The log is never trimmed, so the default limit of about 32,000 characters would cut it silently.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
    // The log starts following its end: new lines come into view until the reader moves the caret away.
    const int end = GetWindowTextLengthW(Handle());
    SendMessageW(Handle(), EM_SETSEL, end, end);
    SetWindowSubclass(Handle(), MemoSubclassProc, 0, 0);
}

}  // namespace vcl
