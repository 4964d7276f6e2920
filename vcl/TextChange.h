#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// One edit of a text: at `position`, `removed` gave way to `inserted`, which the text now holds there.
struct TextChange {
    std::size_t position = 0;
    std::wstring removed;
    std::wstring inserted;

    // The edit that takes this one back.
    TextChange Inverse() const { return {position, inserted, removed}; }
    bool operator==(const TextChange&) const = default;
};

// What turned `before` into `after`, two readings of the same stretch of a text that starts at `offset`: the
// part between their common beginning and their common end. None when they are equal.
std::optional<TextChange> ChangeBetween(std::wstring_view before, std::wstring_view after, std::size_t offset);

// The same change, where a run of like characters lets it stand in more than one place, put where the key made
// it: starting at `caret`, or ending there for a key that deletes backwards (Backspace, Ctrl+Backspace). Typing
// on and deleting on then meet the edit before.
std::optional<TextChange> ChangeAt(std::wstring_view before, std::wstring_view after, std::size_t offset,
                                   std::size_t caret, bool backwards);

// Folds `next` into `last` where it carries on from it, as typing on or deleting on does, so that one undo takes
// back the whole run as the edit control's own does. False when `next` is an edit of its own.
bool CarryOn(TextChange& last, const TextChange& next);

}  // namespace vcl
