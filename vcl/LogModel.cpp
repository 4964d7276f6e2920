#include "vcl/LogModel.h"

namespace vcl {
namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

}  // namespace

void LogModel::TextSet(std::wstring_view text)
{
    const std::size_t lastBreak = text.rfind(L'\n');
    edit_.reset();
    carryOn_ = false;
    lastLine_ = Span{lastBreak == std::wstring_view::npos ? 0 : lastBreak + 1, text.size()};
    lineAtStart_ = false;
}

void LogModel::TextChangedUnseen()
{
    edit_.reset();
    carryOn_ = false;
    lastLine_.reset();
    lineAtStart_ = false;
}

void LogModel::Moved(const TextChange& change)
{
    if (change.position == 0)
        lineAtStart_ = false;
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

bool LogModel::PersonEdited(const TextChange& change, bool atCaret)
{
    Moved(change);
    // A selection deleted or typed over is an edit of its own, as the edit control's own undo takes it.
    const bool carried = carryOn_ && edit_ && atCaret && CarryOn(*edit_, change);
    if (!carried)
        edit_ = change;
    carryOn_ = true;
    return !carried;
}

LogModel::Append LogModel::AppendLine(std::wstring_view line, std::size_t length, LogSelection selection,
                                      bool endInView)
{
    Append append;
    append.at = length;
    if (length > 0)
        append.text = kLineBreak;
    append.text += line;
    const bool caretAtEnd = selection.Empty() && selection.caret == length;
    append.caretFollows = caretAtEnd && (length == 0 || (lastLine_ && lastLine_->stop == length));
    append.viewFollows = endInView;

    // What the person then types in front of a line that went into an empty text is an edit of its own: taken
    // back together with the edit that emptied the text, what came back would be glued to the line.
    if (length == 0) {
        lineAtStart_ = true;
        carryOn_ = false;
    }
    lastLine_ = Span{length + append.text.size() - line.size(), length + append.text.size()};
    return append;
}

std::optional<LogModel::Undo> LogModel::TakeBack()
{
    if (!edit_)
        return std::nullopt;
    TextChange change = *edit_;
    // What comes back in front of a line that went into an empty text comes back as if the line had gone in after
    // it: with the break the line would have brought.
    if (lineAtStart_ && change.position == 0 && change.inserted.empty() && !change.removed.empty())
        change.removed += kLineBreak;
    const TextChange undo = change.Inverse();
    Moved(undo);
    edit_ = undo;
    carryOn_ = false;
    return Undo{change.position,
                change.position + change.inserted.size(),
                change.removed,
                {change.position, change.position + change.removed.size()}};
}

}  // namespace vcl
