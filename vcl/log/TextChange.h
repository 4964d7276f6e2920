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

// The same change as the person's key made it, from the selection it was made over, `start` to `stop`. Over a
// selection, it is the selection replaced, whole, whatever the two readings share at its ends: Enter over a line
// and its break is the line and break giving way to a break, so that what is typed next carries on it. At a caret
// (`start` == `stop`), where a run of like characters lets it stand in more than one place, it starts at the caret,
// or ends there for a key that deletes backwards (Backspace, Ctrl+Backspace). Typing on and deleting on then meet
// the edit before.
std::optional<TextChange> ChangeAt(std::wstring_view before, std::wstring_view after, std::size_t offset,
                                   std::size_t start, std::size_t stop, bool backwards);

// `at` falls between the two halves of a character outside the Basic Multilingual Plane.
bool SplitsPair(std::wstring_view text, std::size_t at);
// `at` falls inside what a person takes for one character: such a pair, or a line break.
bool SplitsCharacter(std::wstring_view text, std::size_t at);

// Folds `next` into `last` where it carries on from it, as typing on or deleting on does, so that one undo takes
// back the whole run as the edit control's own does. False when `next` is an edit of its own.
bool CarryOn(TextChange& last, const TextChange& next);

}  // namespace vcl
