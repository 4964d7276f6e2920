// The log's own handling of what a person does in it: Esc, and the record of their last edit that Ctrl+Z, the
// context menu, WM_UNDO and EM_UNDO take back and put in again, whatever lines went in since.
#include "vcl/Memo.h"

#include <algorithm>

namespace vcl {
namespace {

constexpr WPARAM kCtrlZ = 0x1A;

// The characters from `start` to `stop`, read where the control keeps them rather than copying its whole text.
std::optional<std::wstring> TextRange(HWND memo, std::size_t start, std::size_t stop)
{
    const HLOCAL buffer = reinterpret_cast<HLOCAL>(SendMessageW(memo, EM_GETHANDLE, 0, 0));
    const auto* text = buffer ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr;
    if (!text)
        return std::nullopt;
    std::wstring range(text + start, text + stop);
    LocalUnlock(buffer);
    return range;
}

// Messages through which a person edits the text: typing, Delete, Backspace, the clipboard's commands.
bool MayEdit(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_KEYDOWN:
        return wParam == VK_DELETE || wParam == VK_BACK || wParam == VK_INSERT;
    case WM_CHAR:
    case WM_UNICHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL:
        return true;
    }
    return false;
}
}  // namespace

LRESULT CALLBACK TMemo::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return static_cast<TMemo*>(FromHandle(window))->Message(message, wParam, lParam);
}

LRESULT TMemo::ControlProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(controlProc_, Handle(), message, wParam, lParam);
}

LRESULT TMemo::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: {
        // A multi-line edit asks for every key, Tab included; the memo types returns but lets Tab move the focus
        // on, as a memo does by default.
        LRESULT code = ControlProc(message, wParam, lParam);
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
        if (message == WM_CHAR && wParam == kCtrlZ) {
            Undo();
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        // Alt+Backspace is the edit control's other undo key.
        if (wParam == VK_BACK && (lParam & (1 << 29))) {
            Undo();
            return 0;
        }
        break;
    case WM_UNDO:
    case EM_UNDO:
        return Undo();
    case EM_CANUNDO:
        NoticeUnseenEdits();
        return edit_.has_value();
    case EM_EMPTYUNDOBUFFER:
        edit_.reset();
        break;
    case WM_SETTEXT: {
        // Text set whole is the program's, as the memo's first line is.
        const LRESULT result = ControlProc(message, wParam, lParam);
        edit_.reset();
        OwnLastLine();
        return result;
    }
    }
    if (!ownEdit_ && MayEdit(message, wParam))
        return RecordEdit(message, wParam, lParam);
    return ControlProc(message, wParam, lParam);
}

// The memo clears the modify flag after each edit it makes or records; the control sets it whenever the text
// changes.
void TMemo::NoticeUnseenEdits()
{
    const HWND memo = Handle();
    if (!SendMessageW(memo, EM_GETMODIFY, 0, 0))
        return;
    edit_.reset();
    appendedStart_ = appendedEnd_ = -1;
    SendMessageW(memo, EM_SETMODIFY, FALSE, 0);
}

LRESULT TMemo::RecordEdit(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND memo = Handle();
    NoticeUnseenEdits();
    // What a key or a command changes lies within the lines around the selection: the line before it (Backspace
    // at a line's start) to the line after it (Delete at a line's end, Ctrl+Delete to the end of the next).
    const Selection selection = CurrentSelection();
    const int length = TextLength();
    const LRESULT lines = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    const LRESULT firstLine = std::max<LRESULT>(0, SendMessageW(memo, EM_LINEFROMCHAR, selection.start, 0) - 1);
    const LRESULT pastLastLine = SendMessageW(memo, EM_LINEFROMCHAR, selection.stop, 0) + 2;
    const std::ptrdiff_t from = SendMessageW(memo, EM_LINEINDEX, firstLine, 0);
    const std::ptrdiff_t to = pastLastLine < lines ? SendMessageW(memo, EM_LINEINDEX, pastLastLine, 0) : length;
    const std::optional<std::wstring> before = TextRange(memo, from, to);

    const LRESULT result = ControlProc(message, wParam, lParam);
    if (!SendMessageW(memo, EM_GETMODIFY, 0, 0))
        return result;
    SendMessageW(memo, EM_SETMODIFY, FALSE, 0);
    const std::ptrdiff_t newTo = to + TextLength() - length;
    const std::optional<std::wstring> after
        = newTo >= from ? TextRange(memo, from, newTo) : std::optional<std::wstring>();
    if (!before || !after) {
        edit_.reset();
        appendedStart_ = appendedEnd_ = -1;
        return result;
    }
    if (const std::optional<TextChange> change = ChangeBetween(*before, *after, from)) {
        Record(*change);
        if (!(carryOn_ && edit_ && CarryOn(*edit_, *change))) {
            edit_ = *change;
            lineFollowsEdit_ = false;
        }
        carryOn_ = true;
    }
    return result;
}

// An edit before the memo's own last line and the break that leads to it moves that line; any other makes the
// line the person's.
void TMemo::Record(const TextChange& change)
{
    if (appendedStart_ < 0)
        return;
    if (static_cast<std::ptrdiff_t>(change.position + change.removed.size()) + 2 > appendedStart_) {
        appendedStart_ = appendedEnd_ = -1;
        return;
    }
    const std::ptrdiff_t grown
        = static_cast<std::ptrdiff_t>(change.inserted.size()) - static_cast<std::ptrdiff_t>(change.removed.size());
    appendedStart_ += grown;
    appendedEnd_ += grown;
}

bool TMemo::Undo()
{
    NoticeUnseenEdits();
    if (!edit_)
        return false;
    TextChange change = *edit_;
    // What comes back must not glue the line that went in after the edit to the person's text.
    if (lineFollowsEdit_ && !change.removed.empty() && change.removed.back() != L'\n')
        change.removed += L"\r\n";
    // Undoable, so that the control's own record, which its context menu reads, holds the way back too.
    Replace(change.position, change.position + change.inserted.size(), change.removed, true);
    const HWND memo = Handle();
    SendMessageW(memo, EM_SETSEL, change.position, change.position + change.removed.size());
    SendMessageW(memo, EM_SCROLLCARET, 0, 0);
    Record(change.Inverse());
    edit_ = change.Inverse();
    carryOn_ = false;
    lineFollowsEdit_ = false;
    return true;
}

}  // namespace vcl
