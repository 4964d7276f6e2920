#include "vcl/log/LogModel.h"

namespace vcl {
namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

}  // namespace

TextRange SelectionKeptWhole(TextRange now, TextRange before, const std::function<bool(std::size_t at)>& splits)
{
    const auto moved = [&](std::size_t at, std::size_t from) { return !splits(at) ? at : at < from ? at - 1 : at + 1; };
    const std::size_t start = moved(now.start, before.start);
    return {start, now.start == now.stop ? start : moved(now.stop, before.stop)};
}

void LogModel::TextSet(std::wstring_view text)
{
    const std::size_t lastBreak = text.rfind(L'\n');
    length_ = text.size();
    edit_.reset();
    carryOn_ = false;
    lastLine_ = Span{lastBreak == std::wstring_view::npos ? 0 : lastBreak + 1, text.size()};
    lineAtStart_ = false;
    composition_.reset();
}

void LogModel::TextChangedUnseen(std::size_t length)
{
    length_ = length;
    edit_.reset();
    carryOn_ = false;
    composition_.reset();
    lastLine_.reset();
    lineAtStart_ = false;
}

void LogModel::UndoEmptied()
{
    edit_.reset();
    carryOn_ = false;
    composition_.reset();
}

void LogModel::CompositionBegan()
{
    composition_ = Composition{edit_, carryOn_, std::nullopt};
}

void LogModel::CompositionEnded()
{
    if (composition_ && composition_->made && composition_->made->removed.empty()
        && composition_->made->inserted.empty()) {
        edit_ = composition_->edit;
        carryOn_ = composition_->carryOn;
    }
    composition_.reset();
}

void LogModel::Moved(const TextChange& change)
{
    if (!lastLine_)
        return;
    // Only an edit that ends before the break leading to the line leaves it whole on a line of its own.
    if (lastLine_->start < kLineBreak.size()
        || change.position + change.removed.size() > lastLine_->start - kLineBreak.size()) {
        lastLine_.reset();
        return;
    }
    lastLine_->start = lastLine_->start - change.removed.size() + change.inserted.size();
    lastLine_->stop = lastLine_->stop - change.removed.size() + change.inserted.size();
}

bool LogModel::PersonEdited(std::size_t length, const TextChange& change, bool atCaret)
{
    if (length != length_)
        TextChangedUnseen(length);
    Moved(change);
    if (change.position == 0)
        lineAtStart_ = false;
    length_ = length_ - change.removed.size() + change.inserted.size();
    if (composition_) {
        if (!composition_->made)
            composition_->made = change;
        else if (!CarryOn(*composition_->made, change))
            composition_.reset();
    }
    // A selection deleted or typed over is an edit of its own, as the edit control's own undo takes it.
    const bool carried = carryOn_ && edit_ && atCaret && CarryOn(*edit_, change);
    if (!carried)
        edit_ = change;
    // What was typed and deleted again at one caret is nothing to take back.
    if (edit_->removed.empty() && edit_->inserted.empty())
        edit_.reset();
    carryOn_ = true;
    return !carried;
}

// What another program puts at the start of the text stands where a line that went into an empty text stood:
// what an undo brings back in front of it still brings the break the line would have brought.
void LogModel::ReplacedForGood(std::size_t length, const TextChange& change)
{
    if (length != length_)
        TextChangedUnseen(length);
    Moved(change);
    length_ = length_ - change.removed.size() + change.inserted.size();
    carryOn_ = false;
    composition_.reset();
    if (!edit_)
        return;
    // Where it touches the edit, at either end, an undo would leave what it wrote against what lies on the edit's
    // other side, on a line of the watch perhaps: the edit is forgotten, as the control's own record would be.
    if (change.position > edit_->position + edit_->inserted.size())
        return;
    if (change.position + change.removed.size() < edit_->position)
        edit_->position = edit_->position - change.removed.size() + change.inserted.size();
    else
        edit_.reset();
}

LogModel::Append LogModel::AppendLine(std::wstring_view line, std::size_t length, LogSelection selection,
                                      bool endInView)
{
    if (length != length_)
        TextChangedUnseen(length);
    Append append;
    append.at = length;
    if (length > 0)
        append.text = kLineBreak;
    append.text += line;
    const bool caretAtEnd = selection.Empty() && selection.caret == length;
    append.caretFollows = caretAtEnd && (length == 0 || (lastLine_ && lastLine_->stop == length));
    append.viewFollows = endInView;
    placed_ = Placed{length, length + append.text.size(), line.size(), append.caretFollows};
    return append;
}

// Only the end of the text changed, so the person's last edit stands where it stood; but a line that went in
// short is no whole line of the watch, and the caret stops following it.
void LogModel::LineWentIn(std::size_t length)
{
    const std::optional<Placed> placed = placed_;
    placed_.reset();
    if (!placed || length < placed->at || length > placed->whole) {
        if (length != length_)
            TextChangedUnseen(length);
        return;
    }
    if (length == placed->at)
        return;
    // What the person then types in front of a line that went into an empty text is an edit of its own: taken
    // back together with the edit that emptied the text, what came back would be glued to the line.
    if (placed->at == 0) {
        lineAtStart_ = true;
        carryOn_ = false;
    }
    length_ = length;
    if (length == placed->whole)
        lastLine_ = Span{length - placed->line, length};
    else
        lastLine_.reset();
    // The caret moves with the line, and no message tells the log's window code of it.
    if (placed->caretFollows)
        selection_ = {length, length};
}

bool LogModel::CanUndo(std::size_t length, const StretchReader& read)
{
    if (length != length_)
        TextChangedUnseen(length);
    if (!edit_)
        return false;
    const TextChange& change = *edit_;
    // The stretch with the character on either side, whose ends must fall between whole characters.
    const std::size_t before = change.position > 0 ? 1 : 0;
    const std::size_t stop = change.position + change.inserted.size();
    const std::optional<std::wstring> stretch = read(change.position - before, stop + (stop < length ? 1 : 0));
    if (!stretch || stretch->size() < before + change.inserted.size()
        || stretch->compare(before, change.inserted.size(), change.inserted) != 0 || SplitsCharacter(*stretch, before)
        || SplitsCharacter(*stretch, before + change.inserted.size())) {
        TextChangedUnseen(length);
        return false;
    }
    return true;
}

std::optional<LogModel::Undo> LogModel::TakeBack(std::size_t length, const StretchReader& read)
{
    if (!CanUndo(length, read))
        return std::nullopt;
    TextChange change = *edit_;
    // What comes back in front of a line that went into an empty text comes back as if the line had gone in after
    // it: with the break the line would have brought.
    if (lineAtStart_ && change.position == 0 && change.inserted.empty() && !change.removed.empty())
        change.removed += kLineBreak;
    const TextChange undo = change.Inverse();
    Moved(undo);
    if (undo.position == 0)
        lineAtStart_ = false;
    length_ = length_ - undo.removed.size() + undo.inserted.size();
    edit_ = undo;
    carryOn_ = false;
    composition_.reset();
    return Undo{change.position,
                change.position + change.inserted.size(),
                change.removed,
                {change.position, change.position + change.removed.size()}};
}

TextRange LogModel::SelectionLeft(TextRange now, const std::function<bool(std::size_t at)>& splits)
{
    if (now != selection_)
        selection_ = SelectionKeptWhole(now, selection_, splits);
    return selection_;
}

}  // namespace vcl
