// The log's own window procedure: Esc, a screen reader's first question, and the person's edits, told to the model
// as they are made and taken back and put in again by Ctrl+Z, Alt+Backspace, the context menu, WM_UNDO and
// EM_UNDO, whatever lines went in since.
#include "vcl/Memo.h"

#include <algorithm>

namespace vcl {
namespace {

constexpr WPARAM kCtrlZ = 0x1A;
// The character Ctrl+Backspace types, which the edit control takes as deleting the word before the caret.
constexpr WPARAM kCtrlBackspace = 0x7F;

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
    auto* memo = static_cast<TMemo*>(FromHandle(window));
    // Nothing may reach the system: it is shown the way the application shows errors.
    try {
        return memo->Message(message, wParam, lParam);
    } catch (...) {
        memo->owner_.ShowException(std::current_exception());
        return 0;
    }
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
        return model_.CanUndo();
    case EM_EMPTYUNDOBUFFER:
        model_.TextChangedUnseen();
        break;
    case WM_GETOBJECT:
        AccessibleObjectAsked();
        break;
    case WM_SETTEXT: {
        // The text it was given, where the control took it: one it refused changed nothing.
        const LRESULT result = ControlProc(message, wParam, lParam);
        if (result)
            TextSet(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return result;
    }
    }
    if (MayEdit(message, wParam))
        return RecordEdit(message, wParam, lParam);
    return ControlProc(message, wParam, lParam);
}

// Text set whole is the program's, as the log's first line is.
void TMemo::TextSet(std::wstring_view text)
{
    model_.TextSet(text);
    ControlProc(EM_SETMODIFY, FALSE, 0);
}

// The memo clears the modify flag after each edit it makes or records; the control sets it whenever the text
// changes.
void TMemo::NoticeUnseenEdits()
{
    if (!ControlProc(EM_GETMODIFY, 0, 0))
        return;
    model_.TextChangedUnseen();
    ControlProc(EM_SETMODIFY, FALSE, 0);
}

LRESULT TMemo::RecordEdit(UINT message, WPARAM wParam, LPARAM lParam)
{
    NoticeUnseenEdits();
    // What a key or a command changes lies within the lines around the selection: the line before it (Backspace
    // at a line's start) to the line after it (Delete at a line's end, Ctrl+Delete to the end of the next).
    const auto [start, stop] = SelectedRange();
    const std::size_t length = TextLength();
    const LRESULT lines = ControlProc(EM_GETLINECOUNT, 0, 0);
    const LRESULT firstLine = std::max<LRESULT>(0, ControlProc(EM_LINEFROMCHAR, start, 0) - 1);
    const LRESULT pastLastLine = ControlProc(EM_LINEFROMCHAR, stop, 0) + 2;
    const std::size_t from = ControlProc(EM_LINEINDEX, firstLine, 0);
    const std::size_t to = pastLastLine < lines ? ControlProc(EM_LINEINDEX, pastLastLine, 0) : length;
    const std::optional<std::wstring> before = readText_(Handle(), from, to);

    const LRESULT result = ControlProc(message, wParam, lParam);
    if (!ControlProc(EM_GETMODIFY, 0, 0))
        return result;
    ControlProc(EM_SETMODIFY, FALSE, 0);
    const std::size_t newLength = TextLength();
    const std::optional<std::wstring> after
        = to + newLength >= from + length ? readText_(Handle(), from, to + newLength - length) : std::nullopt;
    if (!before || !after) {
        model_.TextChangedUnseen();
        return result;
    }
    const bool backwards = (message == WM_CHAR && (wParam == VK_BACK || wParam == kCtrlBackspace))
                           || (message == WM_KEYDOWN && wParam == VK_BACK);
    if (const std::optional<TextChange> change = ChangeAt(*before, *after, from, start, backwards))
        model_.PersonEdited(*change, start == stop);
    return result;
}

bool TMemo::Undo()
{
    NoticeUnseenEdits();
    const std::optional<LogModel::Undo> undo = model_.TakeBack();
    if (!undo)
        return false;
    // Undoable, so that the control's own record, which its context menu reads, holds the way back too.
    Replace(undo->start, undo->stop, undo->text, true);
    Select(undo->selection);
    ControlProc(EM_SCROLLCARET, 0, 0);
    return true;
}

}  // namespace vcl
