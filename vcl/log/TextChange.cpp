#include "vcl/log/TextChange.h"

#include <algorithm>

namespace vcl {

bool SplitsPair(std::wstring_view text, std::size_t at)
{
    const auto high = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    return at > 0 && at < text.size() && high(text[at - 1]) && low(text[at]);
}

bool SplitsCharacter(std::wstring_view text, std::size_t at)
{
    return SplitsPair(text, at) || (at > 0 && at < text.size() && text[at - 1] == L'\r' && text[at] == L'\n');
}

namespace {

// The change over the selection from `start` to `stop`, widened to whole characters: the selection replaced where
// everything outside it stands as it did, else `found` widened to take the selection in, which takes in besides
// only what both readings share.
TextChange OverSelection(std::wstring_view before, std::wstring_view after, std::size_t offset, TextChange found,
                         std::size_t start, std::size_t stop)
{
    std::size_t head = start - offset, end = stop - offset;
    head -= SplitsPair(before, head) ? 1 : 0;
    end += SplitsPair(before, end) ? 1 : 0;
    const std::size_t kept = head + before.size() - end;
    if (after.size() >= kept && before.substr(0, head) == after.substr(0, head)
        && before.substr(end) == after.substr(after.size() - (before.size() - end)))
        return {offset + head, std::wstring(before.substr(head, end - head)),
                std::wstring(after.substr(head, after.size() - kept))};
    head = std::min(found.position - offset, head);
    end = std::max(found.position - offset + found.removed.size(), end);
    const std::size_t foundHead = found.position - offset, foundEnd = foundHead + found.removed.size();
    const std::wstring_view lead = before.substr(head, foundHead - head),
                            trail = before.substr(foundEnd, end - foundEnd);
    return {offset + head, std::wstring(lead) + found.removed + std::wstring(trail),
            std::wstring(lead) + found.inserted + std::wstring(trail)};
}

}  // namespace

// Found by code unit, then widened to whole characters: two characters that share their first half would
// otherwise leave the change, and the selection an undo sets from it, inside one.
std::optional<TextChange> ChangeBetween(std::wstring_view before, std::wstring_view after, std::size_t offset)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    while (SplitsPair(before, head) || SplitsPair(after, head))
        --head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    while (tail > 0 && (SplitsPair(before, before.size() - tail) || SplitsPair(after, after.size() - tail)))
        --tail;
    if (head == before.size() && head == after.size())
        return std::nullopt;
    return TextChange{offset + head, std::wstring(before.substr(head, before.size() - head - tail)),
                      std::wstring(after.substr(head, after.size() - head - tail))};
}

std::optional<TextChange> ChangeAt(std::wstring_view before, std::wstring_view after, std::size_t offset,
                                   std::size_t start, std::size_t stop, bool backwards)
{
    const std::optional<TextChange> found = ChangeBetween(before, after, offset);
    if (found && start < stop && start >= offset && stop <= offset + before.size())
        return OverSelection(before, after, offset, *found, start, stop);
    if (!found || (!found->removed.empty() && !found->inserted.empty()))
        return found;
    const std::size_t caret = start;
    const std::size_t removed = found->removed.size(), inserted = found->inserted.size();
    const std::size_t ending = caret - removed - inserted;
    for (const std::size_t at : {backwards ? ending : caret, backwards ? caret : ending}) {
        if (at < offset || at - offset + removed > before.size() || at - offset + inserted > after.size())
            continue;
        const std::size_t head = at - offset;
        if (before.substr(0, head) == after.substr(0, head)
            && before.substr(head + removed) == after.substr(head + inserted) && !SplitsPair(before, head)
            && !SplitsPair(after, head) && !SplitsPair(before, head + removed) && !SplitsPair(after, head + inserted))
            return TextChange{at, std::wstring(before.substr(head, removed)),
                              std::wstring(after.substr(head, inserted))};
    }
    return found;
}

bool CarryOn(TextChange& last, const TextChange& next)
{
    const std::size_t lastEnd = last.position + last.inserted.size();
    // Typing on, Backspace over what was typed, or the second half of a character typed as two: `next` gives
    // the end of what was typed, or none of it, way to what it types.
    if (next.position + next.removed.size() == lastEnd && last.inserted.ends_with(next.removed)) {
        last.inserted.replace(last.inserted.size() - next.removed.size(), next.removed.size(), next.inserted);
        return true;
    }
    if (!next.inserted.empty() || !last.inserted.empty())
        return false;
    if (next.position + next.removed.size() == last.position) {
        last.removed.insert(0, next.removed);
        last.position = next.position;
        return true;
    }
    if (next.position == last.position) {
        last.removed += next.removed;
        return true;
    }
    return false;
}

}  // namespace vcl
