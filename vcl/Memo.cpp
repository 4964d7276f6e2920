#include "vcl/Memo.h"

#include <algorithm>

#include "vcl/HeldDrawing.h"
#include "vcl/LayoutValues.h"

namespace vcl {
// Read through pointers: the packed return value breaks past 65,535 characters.
TMemo::Selection TMemo::CurrentSelection() const
{
    Selection selection;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.stop));
    return selection;
}

int TMemo::TextLength() const
{
    return GetWindowTextLengthW(Handle());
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

// None where the last line is the first visible one, or no line height can be measured: the end is in view.
std::optional<TMemo::View> TMemo::CurrentView()
{
    const HWND memo = Handle();
    View view;
    view.firstLine = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    view.lastLine = SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1;
    view.lineHeight = view.lastLine > view.firstLine ? LineHeight(view.firstLine) : 0;
    if (view.lineHeight <= 0)
        return std::nullopt;
    RECT text;
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    view.textHeight = text.bottom - text.top;
    return view;
}

// The last line's top stands inside the formatting rectangle.
bool TMemo::LastLineInView()
{
    const std::optional<View> view = CurrentView();
    return !view || static_cast<long long>(view->lastLine - view->firstLine) * view->lineHeight < view->textHeight;
}

// EM_LINESCROLL is the documented way to move the view; that EM_REPLACESEL scrolls a focused edit to its caret is
// only observed.
void TMemo::ScrollToLastLine()
{
    const std::optional<View> view = CurrentView();
    if (!view)
        return;
    const LRESULT shown = std::max<LRESULT>(1, view->textHeight / view->lineHeight);
    if (view->lastLine - shown + 1 > view->firstLine)
        SendMessageW(Handle(), EM_LINESCROLL, 0, view->lastLine - shown + 1 - view->firstLine);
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

    const Selection selection = CurrentSelection();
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
        const DWORD caret = CurrentSelection().start;
        const DWORD anchor = caret == selection.start ? selection.stop : selection.start;

        // The text goes in and the view is put back or moved on: drawn at neither step, the reader sees no jump.
        const HeldDrawing held(memo, RDW_INVALIDATE);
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
