#include "vcl/Memo.h"

#include <commctrl.h>

#include "vcl/LayoutValues.h"

namespace vcl {
namespace {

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
    case WM_KEYDOWN:
    case WM_CHAR:
        // Once the dialog manager has asked a multi-line edit for its keys, the edit takes itself for a dialog's
        // and answers Esc by closing its parent, in whichever loop the key arrives: a message box's, a menu's.
        // The form is no dialog, and Esc types nothing.
        if (wParam == VK_ESCAPE)
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, MemoSubclassProc, id);
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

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
