// The log's own window procedure: Esc, a screen reader's first question, the selection kept off the middle of a
// character, the person's edits, told to the model as they are made and taken back and put in again by Ctrl+Z,
// Alt+Backspace, the context menu, WM_UNDO and EM_UNDO, whatever lines went in since, another program's messages
// about the undo record and the modify flag, and the control's own undo record kept in step with the model's.
#include "vcl/log/Memo.h"

#include <algorithm>

#include "vcl/base/HeldDrawing.h"

namespace vcl {
namespace {

constexpr WPARAM kCtrlZ = 0x1A;
// The character Windows' keyboard layouts type for Ctrl+Backspace; Wine types a backspace with Ctrl held.
constexpr WPARAM kCtrlBackspace = 0x7F;

bool Held(int key)
{
    return GetKeyState(key) < 0;
}

// Messages through which a person edits the text: typing, Delete, Backspace, the clipboard's commands, an input
// method's composition (which Wine's control writes into the text as it is made, and deletes when it is
// cancelled), and another program's replacement.
bool MayEdit(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_KEYDOWN:
        return wParam == VK_DELETE || wParam == VK_BACK || wParam == VK_INSERT;
    case WM_CHAR:
    case WM_UNICHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL:
        return true;
    }
    return false;
}

// Whether the message passes through the memo within another's handling, as the control sends itself WM_PASTE
// while it handles Ctrl+V.
class Nesting {
public:
    explicit Nesting(int& depth) : depth_(++depth) {}
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool Outermost() const { return depth_ == 1; }

private:
    int& depth_;
};

}  // namespace

LRESULT CALLBACK TMemo::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* memo = static_cast<TMemo*>(FromHandle(window));
    // Nothing may reach the system: it is shown the way the application shows errors.
    try {
        const Nesting nesting(memo->messageDepth_);
        const LRESULT result = memo->Message(message, wParam, lParam);
        // Whatever moved the selection (a key, a click, a drag, another program), once the control is done; and
        // whatever made the model forget the person's edit.
        if (nesting.Outermost() && message != WM_NCDESTROY) {
            memo->KeepSelectionWhole();
            memo->EmptyUndoRecordWithoutEdit();
        }
        return result;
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
        // Ctrl+Backspace deletes the word before the caret, as text boxes do today; the plain control types a box
        // for it on Windows and does nothing under Wine.
        if (message == WM_CHAR && (wParam == kCtrlBackspace || (wParam == VK_BACK && Held(VK_BACK)))
            && Held(VK_CONTROL)) {
            DeleteWordBefore();
            return 0;
        }
        if (message == WM_CHAR && wParam == VK_BACK && DeleteWholeCharacter(true))
            return 0;
        if (message == WM_KEYDOWN && wParam == VK_DELETE && !Held(VK_SHIFT) && !Held(VK_CONTROL)
            && DeleteWholeCharacter(false))
            return 0;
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
        return CanUndo();
    case EM_EMPTYUNDOBUFFER:
        // "Resets the undo flag": the text, and the watch's last line in it, stay as they were.
        NoticeUnseenEdits();
        model_.UndoEmptied();
        break;
    // The log keeps the control's own flag to find the changes it did not see; the flag another program sets and
    // reads is kept apart, and setting it changes nothing of the text.
    case EM_SETMODIFY:
        NoticeUnseenEdits();
        modified_ = wParam != 0;
        return 0;
    case EM_GETMODIFY:
        NoticeUnseenEdits();
        return modified_;
    case WM_CONTEXTMENU:
        OfferUndoToMenu();
        break;
    case WM_GETOBJECT:
        AccessibleObjectAsked();
        break;
    case WM_IME_STARTCOMPOSITION:
        composition_ = SelectedRange();
        model_.CompositionBegan();
        break;
    case WM_IME_ENDCOMPOSITION: {
        const LRESULT result = RecordEdit(message, wParam, lParam, false);
        model_.CompositionEnded();
        return result;
    }
    case WM_SETTEXT: {
        // The text it was given, where the control took it: one it refused changed nothing.
        const LRESULT result = ControlProc(message, wParam, lParam);
        if (result)
            TextSet(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return result;
    }
    }
    if (MayEdit(message, wParam)) {
        const bool backwards = (message == WM_CHAR || message == WM_KEYDOWN) && wParam == VK_BACK;
        return RecordEdit(message, wParam, lParam, backwards);
    }
    return ControlProc(message, wParam, lParam);
}

// Text set whole is the program's, as the log's first line is.
void TMemo::TextSet(std::wstring_view text)
{
    model_.TextSet(text);
    ControlProc(EM_SETMODIFY, FALSE, 0);
    modified_ = false;
}

// The memo clears the modify flag after each edit it makes or records; the control sets it whenever the text
// changes. Its documentation promises that only for the user's changes: a change that sets no flag is met by the
// model's own length and, before an undo writes, by the stretch it replaces.
void TMemo::NoticeUnseenEdits()
{
    if (!ControlProc(EM_GETMODIFY, 0, 0))
        return;
    model_.TextChangedUnseen(TextLength());
    ControlProc(EM_SETMODIFY, FALSE, 0);
    modified_ = true;
}

bool TMemo::CanUndo()
{
    NoticeUnseenEdits();
    return model_.CanUndo(TextLength(), [this](std::size_t start, std::size_t stop) { return Read(start, stop); });
}

// That the control's context menu offers Undo from the control's own record, read as it opens, is observed (Wine's
// control does so), not documented; its Undo sends WM_UNDO, which the memo takes.
void TMemo::OfferUndoToMenu()
{
    const bool canUndo = CanUndo();
    if (canUndo != static_cast<bool>(ControlProc(EM_CANUNDO, 0, 0))) {
        if (canUndo)
            RefillUndoRecord();
        else
            ControlProc(EM_EMPTYUNDOBUFFER, 0, 0);
    }
}

void TMemo::EmptyUndoRecordWithoutEdit() const
{
    if (!model_.HasEdit() && ControlProc(EM_CANUNDO, 0, 0))
        ControlProc(EM_EMPTYUNDOBUFFER, 0, 0);
}

LRESULT TMemo::RecordEdit(UINT message, WPARAM wParam, LPARAM lParam, bool backwards)
{
    NoticeUnseenEdits();
    // What a key or a command changes lies within the lines around the selection: from two lines before it
    // (Backspace at the start of a line after an empty one) to the line after it (Delete at a line's end, Ctrl+Delete
    // to the end of the next word). That is observed, not documented: a change that reaches either edge of the
    // stretch, where the text goes on beyond it, may reach further, and is taken as unseen.
    const TextRange range = SelectedRange();
    const std::size_t length = TextLength();
    const LRESULT lines = ControlProc(EM_GETLINECOUNT, 0, 0);
    const LRESULT firstLine = std::max<LRESULT>(0, ControlProc(EM_LINEFROMCHAR, range.start, 0) - 2);
    const LRESULT pastLastLine = ControlProc(EM_LINEFROMCHAR, range.stop, 0) + 2;
    const std::size_t from = ControlProc(EM_LINEINDEX, firstLine, 0);
    const std::size_t to = pastLastLine < lines ? ControlProc(EM_LINEINDEX, pastLastLine, 0) : length;
    const std::optional<std::wstring> before = Read(from, to);
    // Wine's control writes an input method's composition into the text, selected, and each of its steps replaces
    // it: the first replaces the selection as the composition began, and the rest carry on from its start, as
    // typing does, so that a composition cancelled leaves nothing to undo. A composition made in the input method's
    // own window writes the text once, over the selection as it stands then.
    const bool composing = (message == WM_IME_COMPOSITION || message == WM_IME_ENDCOMPOSITION) && composition_;
    const TextRange over = composing ? *composition_ : range;

    const LRESULT result = ControlProc(message, wParam, lParam);
    const bool changed = ControlProc(EM_GETMODIFY, 0, 0);
    if (message == WM_IME_ENDCOMPOSITION)
        composition_.reset();
    else if (composing && changed)
        composition_ = TextRange{over.start, over.start};
    if (!changed)
        return result;
    ControlProc(EM_SETMODIFY, FALSE, 0);
    modified_ = true;
    const std::size_t newLength = TextLength();
    const std::optional<std::wstring> after
        = to + newLength >= from + length ? Read(from, to + newLength - length) : std::nullopt;
    const std::optional<TextChange> change
        = before && after ? ChangeAt(*before, *after, from, over.start, over.stop, backwards) : std::nullopt;
    if (!change) {
        if (!before || !after || newLength != length)
            model_.TextChangedUnseen(newLength);
        return result;
    }
    const std::size_t changeEnd = change->position + change->removed.size();
    if ((change->position == from && from > 0) || (changeEnd == to && to < length)) {
        model_.TextChangedUnseen(newLength);
        return result;
    }
    // "The operation cannot be undone": no edit of the person's, and Ctrl+Z never takes it back.
    if (message == EM_REPLACESEL && !wParam) {
        model_.ReplacedForGood(length, *change);
        return result;
    }
    model_.PersonEdited(length, *change, over.start == over.stop);
    return result;
}

void TMemo::DeleteForPerson(std::size_t start, std::size_t stop, bool atCaret)
{
    NoticeUnseenEdits();
    const std::optional<std::wstring> removed = Read(start, stop);
    if (!removed) {
        model_.TextChangedUnseen(TextLength());
        return;
    }
    // Undoable, as the control's own deletion would be, so that its context menu offers Undo.
    const std::size_t length = TextLength();
    Replace(start, stop, L"", true);
    modified_ = true;
    model_.PersonEdited(length, {start, *removed, L""}, atCaret);
}

bool TMemo::DeleteWholeCharacter(bool backwards)
{
    const TextRange range = SelectedRange();
    if (range.start != range.stop)
        return false;
    const std::size_t caret = range.start, length = TextLength();
    const std::size_t start = backwards ? caret - std::min<std::size_t>(caret, 2) : caret;
    const std::size_t stop = backwards ? caret : std::min(length, caret + 2);
    const std::optional<std::wstring> pair = Read(start, stop);
    if (!pair || pair->size() != 2 || !SplitsPair(*pair, 1))
        return false;
    DeleteForPerson(start, stop, true);
    return true;
}

// Ctrl+Backspace deletes back to where Ctrl+Left goes in the same log, so that the two keys never disagree, whatever
// the control's rule for words (Wine's stops where a line may break; today's Windows' also at punctuation). The plain
// edit control has no message that tells where a word starts (EM_FINDWORDBREAK is the rich edit's), so it is asked
// by carrying out Ctrl+Left itself, with Ctrl held as it is for this key; at a line's start that is the line break
// before it. An end that fell inside a character would take the whole character.
void TMemo::DeleteWordBefore()
{
    const TextRange range = SelectedRange();
    if (range.start != range.stop)
        return DeleteForPerson(range.start, range.stop, false);
    const LPARAM leftArrow = 1 | static_cast<LPARAM>(MapVirtualKeyW(VK_LEFT, MAPVK_VK_TO_VSC)) << 16 | 1 << 24;
    ControlProc(WM_KEYDOWN, VK_LEFT, leftArrow);
    std::size_t start = SelectedRange().start;
    if (start >= range.start)
        return;
    const std::optional<std::wstring> around = start > 0 ? Read(start - 1, start + 1) : std::nullopt;
    if (around && SplitsCharacter(*around, 1))
        --start;
    DeleteForPerson(start, range.start, true);
}

void TMemo::KeepSelectionWhole()
{
    const TextRange range = SelectedRange();
    const auto splits = [&](std::size_t at) {
        const std::optional<std::wstring> around = at > 0 ? Read(at - 1, at + 1) : std::nullopt;
        return around && around->size() == 2 && SplitsCharacter(*around, 1);
    };
    const TextRange moved = model_.SelectionLeft(range, splits);
    if (moved == range)
        return;
    // The caret's end is found by deselecting, which under Wine scrolls the view: not drawn, and put back.
    const LRESULT firstVisible = FirstVisibleLine();
    const HeldDrawing held(Handle(), RDW_INVALIDATE, controlProc_);
    const LogSelection selection = TakeSelection(range);
    Select(selection.caret == range.start && range.start != range.stop ? LogSelection{moved.stop, moved.start}
                                                                       : LogSelection{moved.start, moved.stop});
    PutViewBack(firstVisible);
}

bool TMemo::Undo()
{
    NoticeUnseenEdits();
    const std::optional<LogModel::Undo> undo
        = model_.TakeBack(TextLength(), [this](std::size_t start, std::size_t stop) { return Read(start, stop); });
    if (!undo)
        return false;
    // Undoable, so that the control's own record, which its context menu reads, holds the way back too.
    Replace(undo->start, undo->stop, undo->text, true);
    modified_ = true;
    Select(undo->selection);
    ControlProc(EM_SCROLLCARET, 0, 0);
    return true;
}

}  // namespace vcl
