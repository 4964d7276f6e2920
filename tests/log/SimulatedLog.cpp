/*
 * Runs the log's edit control as a plain string and a selection, so that the model can be tested
 * step by step. The person's edits and another program's undoable replacements end in `Replace`,
 * which cuts the new text to the limit, changes `text_` and tells the model what changed. Cursor
 * moves end in `Select`, while messages from other programs that the model hears of differently
 * have paths of their own. Where a path calls `Settle`, that comes before the oracle is shown the
 * state, so the oracle sees the selection as the model left it. `Play` turns a `LogStep` into
 * these calls.
 */
#include "tests/log/SimulatedLog.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>

#include "vcl/log/TextChange.h"

// Two passes from the end: for "foo bar  " the first goes from 9 to 7 over the spaces, the second
// from 7 to 4 over "bar", and 4 is the answer. A line of spaces alone gives 0.
std::size_t WordLeftOf(std::wstring_view line)
{
    const auto space = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    std::size_t start = line.size();
    while (start > 0 && space(line[start - 1]))
        --start;
    while (start > 0 && !space(line[start - 1]))
        --start;
    return start;
}

// The model and the oracle are built from `text_`, not from the moved-from `text`, which works
// because `text_` is declared before them. The caret starts at the end.
SimulatedLog::SimulatedLog(std::wstring text)
    : text_(std::move(text)),
      selection_{text_.size(), text_.size()},
      model_(text_),
      oracle_({text_, selection_, std::nullopt})
{
    Settle();
}

// As the log's window code does after every message to the log: an end left inside a character or a line break
// goes on past it, as the model decides from where the last message left the selection.
void SimulatedLog::Settle()
{
    // The model gets the ends in order and knows nothing of direction; the statement below puts
    // the caret back on the side where it was.
    const vcl::TextRange kept
        = model_.SelectionLeft({Start(), Stop()}, [&](std::size_t at) { return vcl::SplitsCharacter(text_, at); });
    selection_ = selection_.caret < selection_.anchor ? vcl::LogSelection{kept.stop, kept.start}
                                                      : vcl::LogSelection{kept.start, kept.stop};
}

void SimulatedLog::Select(std::size_t anchor, std::size_t caret)
{
    // Snapping comes first, so an end that falls inside a character or a line break is already off
    // it when the model is asked.
    selection_ = {SnapToCharacter(text_, anchor), SnapToCharacter(text_, caret)};
    Settle();
    oracle_.Moved(State());
}

void SimulatedLog::ReplaceSelection(std::wstring_view typed)
{
    Replace(Start(), Stop(), typed);
}

std::wstring_view SimulatedLog::Fitting(std::size_t start, std::size_t stop, std::wstring_view text) const
{
    // With a limit of 10 and 8 characters, 2 of them to be replaced, 6 are kept and 4 more fit. A
    // limit may be set below the present length, so the comparison must come before the
    // subtraction, which would wrap round in unsigned arithmetic.
    const std::size_t kept = text_.size() - (stop - start);
    return text.substr(0, limit_ < kept ? 0 : std::min(text.size(), limit_ - kept));
}

void SimulatedLog::Replace(std::size_t start, std::size_t stop, std::wstring_view typed, bool backwards)
{
    // The cut depends on the old length, so it comes before the text changes; the old text and the
    // old selection are also saved here, for the comparison below.
    typed = Fitting(start, stop, typed);
    const std::wstring before = text_;
    const std::size_t selectionStart = Start(), selectionStop = Stop();
    text_.replace(start, stop - start, typed);
    // The model is told of the selection as it stood before the key, which for Backspace at a
    // caret is empty although a character goes. Where no change is found the model hears of no
    // edit, but the oracle is still shown the step.
    selection_ = {start + typed.size(), start + typed.size()};
    // The window code reads the lines around the selection; the whole text finds the same change.
    if (const std::optional<vcl::TextChange> change
        = vcl::ChangeAt(before, text_, 0, selectionStart, selectionStop, backwards))
        model_.PersonEdited(before.size(), *change, selectionStart == selectionStop);
    Settle();
    oracle_.Edited(State(), backwards);
}

void SimulatedLog::Type(std::wstring_view typed)
{
    ReplaceSelection(typed);
}

// Backspace and Delete take a selection, or the whole character or line break beside the caret.
void SimulatedLog::Backspace()
{
    if (!selection_.Empty())
        return ReplaceSelection(L"");
    const std::size_t caret = selection_.caret;
    if (caret == 0)
        return;
    // Looking two units back needs a caret of at least 2, or the subtraction would wrap round.
    // With "a\r\n" and the caret at 3, the range is 1 to 3 and the break goes whole.
    Replace(caret - (caret >= 2 && TwoUnitsAt(text_, caret - 2) ? 2 : 1), caret, L"", true);
}

void SimulatedLog::Delete()
{
    if (!selection_.Empty())
        return ReplaceSelection(L"");
    const std::size_t caret = selection_.caret;
    if (caret == text_.size())
        return;
    Replace(caret, caret + (TwoUnitsAt(text_, caret) ? 2 : 1), L"");
}

// The selection; at a line's start, the break before it; else back over the spaces and the word before them.
void SimulatedLog::CtrlBackspace()
{
    if (!selection_.Empty() || selection_.caret == 0 || text_[selection_.caret - 1] == L'\n')
        return Backspace();
    // On the first line the search finds nothing, and `npos` + 1 wraps round to 0, the line's
    // start. In "ab\r\ncd ef" with the caret at 9 the line starts at 4, `WordLeftOf` gives 3, and
    // 7 to 9 is deleted.
    const std::size_t lineStart = text_.find_last_of(L'\n', selection_.caret - 1) + 1;
    const std::wstring_view line = std::wstring_view(text_).substr(lineStart, selection_.caret - lineStart);
    Replace(lineStart + WordLeftOf(line), selection_.caret, L"", true);
}

void SimulatedLog::Cut()
{
    if (!selection_.Empty())
        ReplaceSelection(L"");
}

void SimulatedLog::Undo()
{
    // Lets the model read the present text while it decides; a range that is reversed or runs past
    // the end gives no text instead of throwing.
    const auto read = [&](std::size_t start, std::size_t stop) -> std::optional<std::wstring> {
        if (start > stop || stop > text_.size())
            return std::nullopt;
        return text_.substr(start, stop - start);
    };
    if (const std::optional<vcl::LogModel::Undo> undo = model_.TakeBack(text_.size(), read)) {
        text_.replace(undo->start, undo->stop - undo->start, undo->text);
        selection_ = undo->selection;
    }
    // Reached with nothing to take back as well, so the oracle is also shown an undo that changed
    // nothing.
    Settle();
    oracle_.Undid(State());
}

// As the control moves, a line being what lies between two breaks; Up and Down keep the column, and the page
// keys go five lines at once.
void SimulatedLog::Move(LogStep::Key key, bool shift)
{
    const std::size_t caret = selection_.caret;
    const auto lineStart = [&](std::size_t at) {
        // At 0, `at - 1` would wrap round and the search would find the last break of the whole
        // text.
        const std::size_t lineBreak = at == 0 ? std::wstring::npos : text_.find_last_of(L'\n', at - 1);
        return lineBreak == std::wstring::npos ? 0 : lineBreak + 1;
    };
    const auto lineEnd = [&](std::size_t at) {
        const std::size_t lineBreak = text_.find(L'\r', at);
        return lineBreak == std::wstring::npos ? text_.size() : lineBreak;
    };
    const auto linesDown = [&](std::size_t at, int lines) {
        // The column is measured once, from where the caret began, and cut only at the line
        // reached. In "abcd\r\nef", Down from 4 aims for 6 + 4 and stops at 8, the end of "ef".
        const std::size_t column = at - lineStart(at);
        std::size_t start = lineStart(at);
        // `start - 2` is where the break before this line begins, so `lineStart` from there gives
        // the line above. Both loops stop early at the first or last line, where the caret then
        // keeps its place.
        for (; lines < 0 && start > 0; ++lines)
            start = lineStart(start - 2);
        for (; lines > 0 && lineEnd(start) < text_.size(); --lines)
            start = lineEnd(start) + 2;
        return std::min(start + column, lineEnd(start));
    };
    std::size_t to = caret;
    switch (key) {
    case LogStep::kLeft:
        to = caret == 0 ? 0 : caret - (caret >= 2 && TwoUnitsAt(text_, caret - 2) ? 2 : 1);
        break;
    case LogStep::kRight:
        to = caret == text_.size() ? caret : caret + (TwoUnitsAt(text_, caret) ? 2 : 1);
        break;
    case LogStep::kUp:
        to = linesDown(caret, -1);
        break;
    case LogStep::kDown:
        to = linesDown(caret, 1);
        break;
    case LogStep::kHome:
        to = lineStart(caret);
        break;
    case LogStep::kEnd:
        to = lineEnd(caret);
        break;
    case LogStep::kCtrlHome:
        to = 0;
        break;
    case LogStep::kCtrlEnd:
        to = text_.size();
        break;
    case LogStep::kPageUp:
        to = linesDown(caret, -5);
        break;
    case LogStep::kPageDown:
        to = linesDown(caret, 5);
        break;
    case LogStep::kWheelUp:
    case LogStep::kWheelDown:
        break;
    }
    // Shift leaves the anchor and moves only the caret. `Select` also snaps a column that landed
    // inside a character.
    Select(shift ? selection_.anchor : to, to);
}

void SimulatedLog::OtherReplace(std::wstring_view text, bool undoable)
{
    // A replacement that can be undone is handled just as the person's own edit; the rest of this
    // method is for one that cannot, which the model hears of through `ReplacedForGood`.
    if (undoable)
        return ReplaceSelection(text);
    const std::size_t start = Start(), stop = Stop();
    text = Fitting(start, stop, text);
    const std::wstring before = text_;
    text_.replace(start, stop - start, text);
    selection_ = {start + text.size(), start + text.size()};
    if (const std::optional<vcl::TextChange> change = vcl::ChangeAt(before, text_, 0, start, stop, false))
        model_.ReplacedForGood(before.size(), *change);
    Settle();
    oracle_.Replaced(State());
}

void SimulatedLog::OtherSelect(std::size_t anchor, std::size_t caret)
{
    // Only brought within the text, not snapped: an end between the halves of a character must
    // reach `Settle` as it is.
    selection_ = {std::min(anchor, text_.size()), std::min(caret, text_.size())};
    Settle();
    oracle_.Moved(State());
}

void SimulatedLog::OtherSetText(std::wstring_view text)
{
    text_ = text;
    selection_ = {0, 0};
    model_.TextSet(text_);
    Settle();
    oracle_.Reset(State());
}

void SimulatedLog::OtherEmptyUndo()
{
    // Neither text nor selection changes, so there is nothing to settle.
    model_.UndoEmptied();
    oracle_.UndoEmptied(State());
}

void SimulatedLog::Unreported(std::size_t start, std::wstring_view text)
{
    start = SnapToCharacter(text_, start);
    text_.replace(start, text_.size() - start, text);
    // The new text may be shorter, so the ends are first brought within it, and only then moved
    // off a character or a break that it may have put under them.
    selection_ = {std::min(selection_.anchor, text_.size()), std::min(selection_.caret, text_.size())};
    selection_ = {SnapToCharacter(text_, selection_.anchor), SnapToCharacter(text_, selection_.caret)};
    Settle();
    oracle_.Unreported(State());
}

vcl::LogModel::Append SimulatedLog::Append(std::wstring_view line, bool endInView, bool refused)
{
    // The model answers from the text and selection as they are before the line goes in, so this
    // must precede the insertion.
    const vcl::LogModel::Append append = model_.AppendLine(line, text_.size(), selection_, endInView);
    if (!refused)
        text_.insert(append.at, append.text);
    // Told of the length even when the line was refused; an unchanged length is how the model can
    // tell that it did not go in.
    model_.LineWentIn(text_.size());
    if (append.caretFollows)
        selection_ = {text_.size(), text_.size()};
    if (refused)
        oracle_.Refused(State());
    else
        oracle_.Appended(State());
    return append;
}

std::optional<vcl::LogModel::Append> SimulatedLog::Play(const LogStep& step, bool endInView)
{
    // Steps give places counted back from the end: in 10 characters, 3 means 7, and 20 stops at 0.
    const auto at = [&](std::size_t back) { return text_.size() - std::min(back, text_.size()); };
    switch (step.kind) {
    case LogStep::kType:
        // A character outside the BMP comes as two keys; Enter types a line break.
        for (std::size_t i = 0; i < step.text.size(); ++i) {
            const bool enter = step.text.compare(i, 2, L"\r\n") == 0;
            Type(step.text.substr(i, enter ? 2 : 1));
            i += enter ? 1 : 0;
        }
        break;
    case LogStep::kPaste:
        Type(step.text);
        break;
    case LogStep::kBackspace:
        Backspace();
        break;
    case LogStep::kDelete:
        // The menu's Delete takes a selection, and is not offered without one.
        if (!step.byMenu || !selection_.Empty())
            Delete();
        break;
    case LogStep::kCtrlBackspace:
        CtrlBackspace();
        break;
    case LogStep::kCut:
        Cut();
        break;
    case LogStep::kUndo:
        Undo();
        break;
    case LogStep::kSelect:
        Select(at(step.anchor), at(step.caret));
        break;
    case LogStep::kClick:
        Select(at(step.caret), at(step.caret));
        break;
    case LogStep::kSelectAll:
        SelectAll();
        break;
    case LogStep::kRetypeLine:
        // Home, then Shift+Down, selects the line with its break, so the typed text has to bring
        // its own. On the last line Down goes nowhere, and the text goes in before what is there.
        Move(LogStep::kHome, false);
        Move(LogStep::kDown, true);
        return Play({LogStep::kType, step.text});
    case LogStep::kMove:
        Move(step.key, step.shift);
        break;
    case LogStep::kOtherReplace:
        OtherReplace(step.text, step.undoable);
        break;
    case LogStep::kOtherSelect:
        OtherSelect(at(step.anchor), at(step.caret));
        break;
    case LogStep::kOtherSetText:
        OtherSetText(step.text);
        break;
    case LogStep::kUnreported:
        Unreported(at(step.anchor), step.text);
        break;
    case LogStep::kOtherEmptyUndo:
        OtherEmptyUndo();
        break;
    case LogStep::kOtherLimit:
        // The limit is relative to the present length, `anchor` above it and `caret` below: 20
        // characters with 5 and 0 give 25. The subtraction stops at 0, which lifts the limit.
        OtherLimit(text_.size() + step.anchor - std::min(step.caret, text_.size() + step.anchor));
        break;
    case LogStep::kTick:
    case LogStep::kRefusedTick: {
        // A refused tick uses up its number too. Tick 3661 reads "Find! 01:01:01", and the hours
        // start again after 23.
        const int tick = ++ticks_;
        wchar_t line[32];
        std::swprintf(line, std::size(line), L"Find! %02d:%02d:%02d", tick / 3600 % 24, tick / 60 % 60, tick % 60);
        return Append(line, endInView, step.kind == LogStep::kRefusedTick);
    }
    }
    return std::nullopt;
}
