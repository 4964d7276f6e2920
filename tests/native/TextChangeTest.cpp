#include "vcl/log/TextChange.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vcl {

void PrintTo(const TextChange& change, std::ostream* out)
{
    *out << "at " << change.position << ", " << testing::PrintToString(change.removed) << " -> "
         << testing::PrintToString(change.inserted);
}

}  // namespace vcl

namespace {

using vcl::TextChange;

TEST(TextChange, TheChangeBetweenTwoReadingsIsWhatLiesBetweenTheirCommonEnds)
{
    static const struct {
        const char* edit;
        std::wstring_view before, after;
        std::optional<TextChange> expected;  // read from offset 100
    } kCases[] = {
        {"nothing", L"abc\r\ndef", L"abc\r\ndef", std::nullopt},
        {"a key typed", L"abc\r\ndef", L"abXc\r\ndef", TextChange{102, L"", L"X"}},
        {"Backspace at a line's start", L"abc\r\ndef", L"abcdef", TextChange{103, L"\r\n", L""}},
        {"a selection typed over", L"abc\r\ndef", L"aZf", TextChange{101, L"bc\r\nde", L"Z"}},
        {"everything deleted", L"abc", L"", TextChange{100, L"abc", L""}},
        {"typed into nothing", L"", L"abc", TextChange{100, L"", L"abc"}},
        // A key typed beside the same character could be either; the change found still undoes it.
        {"a key typed beside its like", L"aab", L"aaab", TextChange{102, L"", L"a"}},
        // Two characters outside the BMP that share their first half: found by code unit, the change started
        // between the halves.
        {"an emoji put before one with the same first half", L"x\xD83D\xDE00", L"x\xD83D\xDE01\xD83D\xDE00",
         TextChange{101, L"", L"\xD83D\xDE01"}},
        {"an emoji put after one with the same second half", L"\xD83D\xDE00x", L"\xD83D\xDE00\xD83C\xDE00x",
         TextChange{102, L"", L"\xD83C\xDE00"}},
        {"the second half of a character typed after its first",
         L"a\xD83D"
         L"b",
         L"a\xD83D\xDE00"
         L"b",
         TextChange{101, L"\xD83D", L"\xD83D\xDE00"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(vcl::ChangeBetween(c.before, c.after, 100), c.expected);
    }
}

TEST(TextChange, TypingOrDeletingOnIsOneEditAndAnythingElseANewOne)
{
    static const struct {
        const char* edit;
        TextChange last, next;
        std::optional<TextChange> carriedOn;  // none: `next` is an edit of its own
    } kCases[] = {
        {"typing on", {5, L"sel", L"ab"}, {7, L"", L"c"}, TextChange{5, L"sel", L"abc"}},
        {"Backspace over what was typed", {5, L"sel", L"ab"}, {6, L"b", L""}, TextChange{5, L"sel", L"a"}},
        {"Backspace on", {5, L"cd", L""}, {4, L"b", L""}, TextChange{4, L"bcd", L""}},
        {"Delete on", {5, L"cd", L""}, {5, L"e", L""}, TextChange{5, L"cde", L""}},
        {"typing after a deletion", {5, L"cd", L""}, {5, L"", L"x"}, TextChange{5, L"cd", L"x"}},
        {"typing elsewhere", {5, L"", L"ab"}, {2, L"", L"c"}, std::nullopt},
        {"typing over a new selection", {5, L"", L"ab"}, {7, L"q", L"c"}, std::nullopt},
        {"Backspace before what was typed", {5, L"", L"ab"}, {4, L"z", L""}, std::nullopt},
        {"Delete after what was typed", {5, L"", L"ab"}, {7, L"z", L""}, std::nullopt},
        {"the second half of a character typed",
         {5, L"", L"a\xD83D"},
         {6, L"\xD83D", L"\xD83D\xDE00"},
         TextChange{5, L"", L"a\xD83D\xDE00"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.edit);
        TextChange last = c.last;
        const bool carried = vcl::CarryOn(last, c.next);
        EXPECT_EQ(carried, c.carriedOn.has_value());
        EXPECT_EQ(last, c.carriedOn.value_or(c.last));
    }
}

// Where like characters stand side by side, the caret tells which of them a key took: typing on and deleting on
// must meet the edit before, or an undo takes back only the last key of a run. Over a selection, the edit is the
// selection replaced, whole: found by what the readings share, the rest of it was lost to its undo.
TEST(TextChange, TheChangeAtACaretStartsOrEndsThereAndOverASelectionTakesItWhole)
{
    static const struct {
        const char* edit;
        std::wstring_view before, after;
        std::size_t start, stop;  // the selection before the edit; the readings start at 100
        bool backwards;
        std::optional<TextChange> expected;
    } kCases[] = {
        {"a space typed before a space", L"ab cd", L"ab  cd", 102, 102, false, TextChange{102, L"", L" "}},
        {"the same space typed after it", L"ab cd", L"ab  cd", 103, 103, false, TextChange{103, L"", L" "}},
        {"Backspace after the first of two like characters", L"aab", L"ab", 101, 101, true, TextChange{100, L"a", L""}},
        {"Delete before the second of them", L"aab", L"ab", 101, 101, false, TextChange{101, L"a", L""}},
        {"a caret the change cannot meet keeps the change found", L"aab", L"ab", 103, 103, false,
         TextChange{101, L"a", L""}},
        {"a selection typed over", L"abc", L"aXc", 101, 102, false, TextChange{101, L"b", L"X"}},
        // Found as "deleted alpha1", the break alike on both sides, the typing after it started an edit of its
        // own, and alpha1 never came back.
        {"Enter over a line and its break", L"x\r\nalpha1\r\ny", L"x\r\n\r\ny", 103, 111, false,
         TextChange{103, L"alpha1\r\n", L"\r\n"}},
        {"a selection typed over by what it starts with", L"abcd", L"abd", 101, 103, false,
         TextChange{101, L"bc", L"b"}},
        {"a selection deleted with like characters beside it", L"aaaa", L"aa", 101, 103, false,
         TextChange{101, L"aa", L""}},
        {"a selection ending between a character's halves is taken with the whole character", L"a\xD83D\xDE00",
         L"aX\xDE00", 101, 102, false, TextChange{101, L"\xD83D\xDE00", L"X\xDE00"}},
        {"a selection typed over by its like", L"abc", L"abc", 101, 102, false, std::nullopt},
        {"nothing", L"abc", L"abc", 101, 101, false, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(vcl::ChangeAt(c.before, c.after, 100, c.start, c.stop, c.backwards), c.expected);
    }
}

}  // namespace
