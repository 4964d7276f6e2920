#include "vcl/TextChange.h"

#include <algorithm>

namespace vcl {

std::optional<TextChange> ChangeBetween(std::wstring_view before, std::wstring_view after, std::size_t offset)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (head == before.size() && head == after.size())
        return std::nullopt;
    return TextChange{offset + head, std::wstring(before.substr(head, before.size() - head - tail)),
                      std::wstring(after.substr(head, after.size() - head - tail))};
}

bool CarryOn(TextChange& last, const TextChange& next)
{
    const std::size_t lastEnd = last.position + last.inserted.size();
    if (next.removed.empty() && next.position == lastEnd) {
        last.inserted += next.inserted;
        return true;
    }
    if (!next.inserted.empty())
        return false;
    if (next.position + next.removed.size() == lastEnd && last.inserted.ends_with(next.removed)) {
        last.inserted.resize(last.inserted.size() - next.removed.size());
        return true;
    }
    if (!last.inserted.empty())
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
