#include "vcl/TextChange.h"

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
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.edit);
        TextChange last = c.last;
        const bool carried = vcl::CarryOn(last, c.next);
        EXPECT_EQ(carried, c.carriedOn.has_value());
        EXPECT_EQ(last, c.carriedOn.value_or(c.last));
    }
}

}  // namespace
