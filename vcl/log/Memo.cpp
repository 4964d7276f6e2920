// The log's appending and its view, and all its reading and writing of the control, sent to the control's own
// procedure: what it reads of the control, the line the model places (whole, whatever limit another program set),
// the caret, selection and view put where the model says, only what a new line changes drawn, and the control's undo
// record refilled for its menu.
#include "vcl/log/Memo.h"

#include <algorithm>

#include "vcl/base/HeldDrawing.h"
#include "vcl/layout/LayoutValues.h"

namespace vcl {

std::optional<std::wstring> ReadEditText(HLOCAL buffer, std::size_t start, std::size_t stop)
{
    const auto* text = buffer ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr;
    if (!text)
        return std::nullopt;
    struct Unlock {
        HLOCAL buffer;
        ~Unlock() { LocalUnlock(buffer); }
    } unlock{buffer};
    return std::wstring(text + start, text + stop);
}

LRESULT TMemo::ControlProc(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return CallWindowProcW(controlProc_, Handle(), message, wParam, lParam);
}

std::size_t TMemo::TextLength() const
{
    return static_cast<std::size_t>(ControlProc(WM_GETTEXTLENGTH, 0, 0));
}

std::wstring TMemo::Text() const
{
    std::wstring text(TextLength(), L'\0');
    text.resize(
        static_cast<std::size_t>(ControlProc(WM_GETTEXT, text.size() + 1, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::optional<std::wstring> TMemo::Read(std::size_t start, std::size_t stop) const
{
    return readText_(reinterpret_cast<HLOCAL>(ControlProc(EM_GETHANDLE, 0, 0)), start, stop);
}

// Read through pointers: the packed return value breaks past 65,535 characters.
TextRange TMemo::SelectedRange() const
{
    DWORD start = 0, stop = 0;
    ControlProc(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
    return {start, stop};
}

// EM_GETSEL gives the selection ordered. Deselecting with EM_SETSEL(-1, 0) leaves the caret where it stood, on
// Windows and Wine alike, but the documentation does not say so: a caret found at neither end is taken to stand
// at the far one, which at worst turns the selection round. Wine scrolls the caret into view as it deselects.
LogSelection TMemo::TakeSelection(TextRange range) const
{
    if (range.start == range.stop)
        return {range.start, range.stop};
    ControlProc(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    const std::size_t caret = SelectedRange().start == range.start ? range.start : range.stop;
    return {caret == range.start ? range.stop : range.start, caret};
}

// EM_SETSEL puts the caret at its second position, the anchor at its first.
void TMemo::Select(LogSelection selection) const
{
    ControlProc(EM_SETSEL, selection.anchor, selection.caret);
}

void TMemo::PutViewBack(LRESULT firstVisible) const
{
    ControlProc(EM_LINESCROLL, 0, firstVisible - FirstVisibleLine());
}

void TMemo::Replace(std::size_t start, std::size_t stop, std::wstring_view text, bool undoable) const
{
    ControlProc(EM_SETSEL, start, stop);
    ReplaceSelection(text, undoable);
}

// Another program may set the control a limit (EM_SETLIMITTEXT), and EM_REPLACESEL then inserts only what fits,
// silently. The limit is documented as what the user can type: the program's own replacements go in whole, the
// limit lifted for them and put back as it stood, so that it still holds for the person's typing and reads back as
// the other program set it.
void TMemo::ReplaceSelection(std::wstring_view text, bool undoable) const
{
    const std::wstring replacement(text);
    const auto limit = static_cast<DWORD>(ControlProc(EM_GETLIMITTEXT, 0, 0));
    const bool lifted = limit < TextLength() + replacement.size();
    if (lifted)
        ControlProc(EM_SETLIMITTEXT, 0, 0);
    ControlProc(EM_REPLACESEL, undoable, reinterpret_cast<LPARAM>(replacement.c_str()));
    if (lifted)
        ControlProc(EM_SETLIMITTEXT, limit, 0);
    ControlProc(EM_SETMODIFY, FALSE, 0);
}

// An edit the program makes without undo empties the control's own record, while the model may still hold an edit
// to take back: the last character, replaced by itself, refills it, the selection and the view put back as they
// stood. Were the menu's Undo to act on the control's own record after all, it would leave the text as it is,
// though perhaps with the caret at its end.
void TMemo::RefillUndoRecord()
{
    const TextRange range = SelectedRange();
    const LRESULT firstVisible = FirstVisibleLine();
    const std::size_t length = TextLength();
    // An empty log holds nothing to replace; the edit that emptied it, the person's or an undo, was made undoable
    // and left the control's own record full.
    if (length == 0)
        return;
    const HeldDrawing held(Handle(), RDW_INVALIDATE, controlProc_);
    const LogSelection selection = TakeSelection(range);
    if (const std::optional<std::wstring> last = Read(length - 1, length))
        Replace(length - 1, length, *last, true);
    Select(selection);
    PutViewBack(firstVisible);
}

// Measured once per font from where two lines start; 0 where the first visible line has no next with text
// to measure by.
int TMemo::LineHeight(LRESULT firstVisible)
{
    if (lineHeight_ > 0)
        return lineHeight_;
    const LRESULT top = ControlProc(EM_LINEINDEX, firstVisible, 0);
    const LRESULT next = ControlProc(EM_LINEINDEX, firstVisible + 1, 0);
    if (top < 0 || next < 0 || static_cast<std::size_t>(next) >= TextLength())
        return 0;
    const auto y = [&](LRESULT index) { return static_cast<short>(HIWORD(ControlProc(EM_POSFROMCHAR, index, 0))); };
    lineHeight_ = y(next) - y(top);
    return lineHeight_;
}

// None where the last line is the first visible one, or no line height can be measured: the end is in view.
std::optional<TMemo::View> TMemo::CurrentView()
{
    View view;
    view.firstLine = ControlProc(EM_GETFIRSTVISIBLELINE, 0, 0);
    view.lastLine = ControlProc(EM_GETLINECOUNT, 0, 0) - 1;
    view.lineHeight = view.lastLine > view.firstLine ? LineHeight(view.firstLine) : 0;
    if (view.lineHeight <= 0)
        return std::nullopt;
    RECT text;
    ControlProc(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    view.textHeight = text.bottom - text.top;
    return view;
}

// The last line's top stands inside the formatting rectangle.
bool TMemo::LastLineInView()
{
    const std::optional<View> view = CurrentView();
    return !view || static_cast<long long>(view->lastLine - view->firstLine) * view->lineHeight < view->textHeight;
}

// From the top of the row that holds the character at `at` to the bottom of the formatting rectangle: nothing
// where that row is out of view.
void TMemo::DrawRowsFrom(std::size_t at) const
{
    if (!IsWindowVisible(Handle()))
        return;
    const LRESULT place = ControlProc(EM_POSFROMCHAR, at, 0);
    RECT text;
    ControlProc(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    const LONG top = std::max<LONG>(text.top, static_cast<short>(HIWORD(place)));
    if (place == -1 || top >= text.bottom)
        return;
    const RECT rows{text.left, top, text.right, text.bottom};
    RedrawWindow(Handle(), &rows, nullptr, RDW_INVALIDATE);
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
        ControlProc(EM_LINESCROLL, 0, view->lastLine - shown + 1 - view->firstLine);
}

void TMemo::AppendLine(std::wstring_view line)
{
    NoticeUnseenEdits();
    const std::size_t end = TextLength();
    const TextRange range = SelectedRange();
    // Where the view stands is read before anything that can move it: under Wine, setting a selection, even to
    // none, scrolls its caret into view.
    const LRESULT firstVisible = FirstVisibleLine();
    const bool endInView = LastLineInView();
    // Nothing the control does while the line goes in and the selection and view are put back is drawn, so the
    // reader sees no jump, and then only what the line changed on the screen is drawn.
    std::optional<HeldDrawing> held;
    if (range.start != range.stop)
        held.emplace(Handle(), controlProc_, HeldDrawing::OnlyWhatWaited{});
    const LogSelection selection = TakeSelection(range);
    const LogModel::Append append = model_.AppendLine(line, end, selection, endInView);

    if (append.caretFollows && append.viewFollows) {
        // The caret is at the end: the line goes in there, as typed, and the view is brought to it. Setting the
        // selection again would walk the control's list of lines.
        ReplaceSelection(append.text, false);
        model_.LineWentIn(TextLength());
        ScrollToLastLine();
        return;
    }
    if (!held)
        held.emplace(Handle(), controlProc_, HeldDrawing::OnlyWhatWaited{});
    Replace(end, end, append.text, false);
    // What went in is read, not assumed: a control short of memory takes nothing.
    const std::size_t newEnd = TextLength();
    model_.LineWentIn(newEnd);
    Select(append.caretFollows ? LogSelection{newEnd, newEnd} : selection);
    PutViewBack(firstVisible);
    held.reset();
    if (append.viewFollows)
        ScrollToLastLine();
    // The screen still shows the view as it stood, which the line changed only from where its text stands on.
    if (newEnd > end)
        DrawRowsFrom(newEnd - std::min(newEnd - end, line.size()));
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
    // Every message of the log passes through here, the appends' too. SetWindowSubclass would look its record
    // up as a window property at each one, twice; the memo is found from the window's own data instead.
    controlProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMemo::WindowProc)));
    // The log is never trimmed, so the default limit of about 32,000 characters would cut it silently.
    ControlProc(EM_SETLIMITTEXT, 0, 0);
    TextSet(Text());
    // The log starts following its end: new lines come into view until the reader moves the caret away.
    const std::size_t end = TextLength();
    Select({end, end});
    KeepSelectionWhole();
}

}  // namespace vcl
