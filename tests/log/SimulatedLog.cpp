#include "tests/log/SimulatedLog.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>

#include "vcl/TextChange.h"

SimulatedLog::SimulatedLog(std::wstring text)
    : text_(std::move(text)), selection_{text_.size(), text_.size()}, model_(text_), oracle_({text_, selection_})
{
}

void SimulatedLog::Select(std::size_t anchor, std::size_t caret)
{
    selection_ = {SnapToCharacter(text_, anchor), SnapToCharacter(text_, caret)};
    oracle_.Moved(State());
}

void SimulatedLog::ReplaceSelection(std::wstring_view typed)
{
    Replace(std::min(selection_.anchor, selection_.caret), std::max(selection_.anchor, selection_.caret), typed);
}

void SimulatedLog::Replace(std::size_t start, std::size_t stop, std::wstring_view typed, bool backwards)
{
    const std::wstring before = text_;
    const bool atCaret = selection_.Empty();
    const std::size_t caret = std::min(selection_.anchor, selection_.caret);
    text_.replace(start, stop - start, typed);
    selection_ = {start + typed.size(), start + typed.size()};
    // The window code reads the lines around the selection; the whole text finds the same change.
    if (const std::optional<vcl::TextChange> change = vcl::ChangeAt(before, text_, 0, caret, backwards))
        model_.PersonEdited(*change, atCaret);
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

// Back to the start of the word before the caret, over the spaces after it; at a line's start, the break.
void SimulatedLog::CtrlBackspace()
{
    if (!selection_.Empty() || selection_.caret == 0)
        return Backspace();
    std::size_t start = selection_.caret;
    if (text_[start - 1] == L'\n')
        return Backspace();
    while (start > 0 && text_[start - 1] == L' ')
        --start;
    while (start > 0 && text_[start - 1] != L' ' && text_[start - 1] != L'\n')
        --start;
    Replace(start, selection_.caret, L"", true);
}

void SimulatedLog::Cut()
{
    if (!selection_.Empty())
        ReplaceSelection(L"");
}

void SimulatedLog::Undo()
{
    if (const std::optional<vcl::LogModel::Undo> undo = model_.TakeBack()) {
        text_.replace(undo->start, undo->stop - undo->start, undo->text);
        selection_ = undo->selection;
    }
    oracle_.Undid(State());
}

vcl::LogModel::Append SimulatedLog::Append(std::wstring_view line, bool endInView)
{
    const vcl::LogModel::Append append = model_.AppendLine(line, text_.size(), selection_, endInView);
    text_.insert(append.at, append.text);
    if (append.caretFollows)
        selection_ = {text_.size(), text_.size()};
    oracle_.Appended(State());
    return append;
}

std::optional<vcl::LogModel::Append> SimulatedLog::Play(const LogStep& step, bool endInView)
{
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
    case LogStep::kSelectAll:
        SelectAll();
        break;
    case LogStep::kShiftHome: {
        const std::size_t lineBreak
            = selection_.caret == 0 ? std::wstring::npos : text_.find_last_of(L'\n', selection_.caret - 1);
        Select(selection_.anchor, lineBreak == std::wstring::npos ? 0 : lineBreak + 1);
        break;
    }
    case LogStep::kTick: {
        const int tick = ++ticks_;
        wchar_t line[32];
        std::swprintf(line, std::size(line), L"Find! %02d:%02d:%02d", tick / 3600 % 24, tick / 60 % 60, tick % 60);
        return Append(line, endInView);
    }
    }
    return std::nullopt;
}
