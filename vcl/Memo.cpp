#include "vcl/Memo.h"
#include <algorithm>

#include "vcl/LayoutValues.h"

namespace vcl {
namespace {

constexpr WPARAM kCtrlZ = 0x1A;

struct Selection {
    DWORD start = 0, stop = 0;
};

// Read through pointers: the packed return value breaks past 65,535 characters.
Selection SelectionOf(HWND memo)
{
    Selection selection;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.stop));
    return selection;
}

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

// Drawing held back while the text and the view change in more than one step, and turned back on however the
// function leaves.
class HeldDrawing {
public:
    explicit HeldDrawing(HWND window) : window_(window) { SendMessageW(window_, WM_SETREDRAW, FALSE, 0); }
    ~HeldDrawing()
    {
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
    }
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

private:
    HWND window_;
};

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

int TMemo::TextLength() const
{
    return GetWindowTextLengthW(Handle());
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
    const Selection selection = SelectionOf(memo);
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

void TMemo::Replace(std::size_t start, std::size_t stop, std::wstring_view text, bool undoable)
{
    SendMessageW(Handle(), EM_SETSEL, start, stop);
    ReplaceSelection(text, undoable);
}

void TMemo::ReplaceSelection(std::wstring_view text, bool undoable)
{
    const HWND memo = Handle();
    const std::wstring replacement(text);
    ownEdit_ = true;
    SendMessageW(memo, EM_REPLACESEL, undoable, reinterpret_cast<LPARAM>(replacement.c_str()));
    ownEdit_ = false;
    SendMessageW(memo, EM_SETMODIFY, FALSE, 0);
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

void TMemo::OwnLastLine()
{
    const HWND memo = Handle();
    appendedStart_ = SendMessageW(memo, EM_LINEINDEX, SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1, 0);
    appendedEnd_ = TextLength();
    appendedHasText_ = appendedEnd_ > appendedStart_;
    SendMessageW(memo, EM_SETMODIFY, FALSE, 0);
}

bool TMemo::LastLineIsOwn(int end) const
{
    return appendedStart_ >= 0 && end == appendedEnd_;
}

// Each question about lines walks the control's list of them, which grows with the log; while the last line
// is still the one the memo appended, nothing needs to be asked.
bool TMemo::LastLineHasText(int end) const
{
    if (LastLineIsOwn(end))
        return appendedHasText_;
    return SendMessageW(Handle(), EM_LINELENGTH, end, 0) > 0;
}

// Measured once per font from where two lines start; 0 where the first visible line has no next with text
// to measure by.
int TMemo::LineHeight(LRESULT firstVisible)
{
    if (lineHeight_ > 0)
        return lineHeight_;
    const HWND memo = Handle();
    const LRESULT top = SendMessageW(memo, EM_LINEINDEX, firstVisible, 0);
    const LRESULT next = SendMessageW(memo, EM_LINEINDEX, firstVisible + 1, 0);
    if (top < 0 || next < 0 || next >= TextLength())
        return 0;
    const auto y
        = [&](LRESULT index) { return static_cast<short>(HIWORD(SendMessageW(memo, EM_POSFROMCHAR, index, 0))); };
    lineHeight_ = y(next) - y(top);
    return lineHeight_;
}

// The last line's top stands inside the formatting rectangle.
bool TMemo::LastLineInView()
{
    const HWND memo = Handle();
    const LRESULT first = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT last = SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1;
    const int height = last > first ? LineHeight(first) : 0;
    if (height <= 0)
        return true;
    RECT text;
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    return static_cast<long long>(last - first) * height < text.bottom - text.top;
}

// EM_LINESCROLL is the documented way to move the view; that EM_REPLACESEL scrolls a focused edit to its caret is
// only observed.
void TMemo::ScrollToLastLine()
{
    const HWND memo = Handle();
    const LRESULT first = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT last = SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1;
    const int height = last > first ? LineHeight(first) : 0;
    if (height <= 0)
        return;
    RECT text;
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    const LRESULT shown = std::max<LRESULT>(1, (text.bottom - text.top) / height);
    if (last - shown + 1 > first)
        SendMessageW(memo, EM_LINESCROLL, 0, last - shown + 1 - first);
}

void TMemo::AppendLine(std::wstring_view line)
{
    const HWND memo = Handle();
    NoticeUnseenEdits();
    const int end = TextLength();
    const bool lastLineHasText = LastLineHasText(end);
    // The new line must not be glued to a last line that has text.
    std::wstring text = lastLineHasText ? L"\r\n" : L"";
    text += line;
    const int newEnd = end + static_cast<int>(text.size());

    const Selection selection = SelectionOf(memo);
    const bool caretAtEnd = selection.start == static_cast<DWORD>(end) && selection.stop == selection.start;
    // The person is typing a line of their own at the end: the new line goes in after it, and their caret stays.
    const bool typingAtEnd = caretAtEnd && lastLineHasText && !LastLineIsOwn(end);
    const bool follow = LastLineInView();
    // A line that goes in with nothing to undo clears the control's own record, which its context menu reads; a
    // last character replaced by itself refills it, and the control's own undo of that changes nothing.
    const auto keepUndoOffered = [&] {
        if (edit_ && !text.empty())
            Replace(newEnd - 1, newEnd, std::wstring_view(text).substr(text.size() - 1), true);
    };

    if (caretAtEnd && !typingAtEnd && follow) {
        ReplaceSelection(text, false);
        keepUndoOffered();
        ScrollToLastLine();
    } else {
        const LRESULT firstVisible = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
        // Selections come back ordered; deselecting collapses one onto the caret, which tells which end it was.
        SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        const DWORD caret = SelectionOf(memo).start;
        const DWORD anchor = caret == selection.start ? selection.stop : selection.start;

        // The text goes in and the view is put back or moved on: drawn at neither step, the reader sees no jump.
        HeldDrawing held(memo);
        Replace(end, end, text, false);
        keepUndoOffered();
        if (!caretAtEnd || typingAtEnd)
            SendMessageW(memo, EM_SETSEL, anchor, caret);
        if (follow)
            ScrollToLastLine();
        else
            SendMessageW(memo, EM_LINESCROLL, 0, firstVisible - SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    }
    if (edit_ && !lastLineHasText && edit_->position + edit_->inserted.size() == static_cast<std::size_t>(end))
        lineFollowsEdit_ = true;
    appendedStart_ = end + (lastLineHasText ? 2 : 0);
    appendedEnd_ = newEnd;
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
    const int end = TextLength();
    SendMessageW(Handle(), EM_SETSEL, end, end);
    OwnLastLine();
    // Every message of the log passes through here, the appends' too. SetWindowSubclass would look its record
    // up as a window property at each one, twice; the memo is found from the window's own data instead.
    controlProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMemo::WindowProc)));
}

}  // namespace vcl
