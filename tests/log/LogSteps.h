#pragma once

#include <algorithm>
#include <iterator>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a person does in the log, and the watch's ticks, as steps a test plays on the simulated log or on the
// real one.
struct LogStep {
    enum Kind {
        kType,   // `text`, a key at a time: a character outside the BMP comes as its two halves
        kPaste,  // `text`, at once
        kBackspace,
        kDelete,
        kCtrlBackspace,
        kCut,        // Ctrl+X
        kUndo,       // Ctrl+Z, and a redo after an undo
        kSelect,     // anchor and caret, each counted back from the end, in characters
        kSelectAll,  // Ctrl+A
        kShiftHome,  // from the caret back to the start of its line
        kTick,       // a line of the watch
    } kind;
    std::wstring text;
    std::size_t anchor = 0, caret = 0;
};

// The two units from `at` on are one line break, or the two halves of one character: keys and clicks take them
// as one.
inline bool TwoUnitsAt(std::wstring_view text, std::size_t at)
{
    if (at + 1 >= text.size())
        return false;
    const wchar_t first = text[at], second = text[at + 1];
    return (first == L'\r' && second == L'\n')
           || (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF);
}

// `at` moved back to where a click or the keys could put the caret: never between the halves of a line break or
// of a character.
inline std::size_t SnapToCharacter(std::wstring_view text, std::size_t at)
{
    at = std::min(at, text.size());
    return at > 0 && TwoUnitsAt(text, at - 1) ? at - 1 : at;
}

// Steps picked by `next`, which gives a number below its argument: the same numbers give the same steps.
template <class Next>
std::vector<LogStep> RandomLogSteps(std::size_t count, Next&& next)
{
    // As a person works: typing most, Enter often, taking edits back often, and the watch ticking between.
    static const LogStep::Kind kKinds[] = {
        LogStep::kType,      LogStep::kType,      LogStep::kType,   LogStep::kType,          LogStep::kPaste,
        LogStep::kBackspace, LogStep::kBackspace, LogStep::kDelete, LogStep::kCtrlBackspace, LogStep::kCut,
        LogStep::kUndo,      LogStep::kUndo,      LogStep::kSelect, LogStep::kSelect,        LogStep::kSelectAll,
        LogStep::kShiftHome, LogStep::kShiftHome, LogStep::kTick,   LogStep::kTick,          LogStep::kTick,
    };
    static const wchar_t* const kTexts[] = {
        L"a", L"b", L" ", L"\r\n", L"\r\n", L"\xD83D\xDE00", L"\xD83D\xDE01", L"ab cd", L"\r\nx", L"y\r\n", L"p\r\nq"};
    std::vector<LogStep> steps;
    while (steps.size() < count) {
        LogStep step{kKinds[next(std::size(kKinds))], L""};
        if (step.kind == LogStep::kType || step.kind == LogStep::kPaste)
            step.text = kTexts[next(std::size(kTexts))];
        if (step.kind == LogStep::kSelect) {
            // Mostly near the end, where the person types; often a caret alone, and often at the end.
            step.anchor = next(3) == 0 ? 0 : next(40);
            step.caret = next(3) == 0 ? step.anchor : next(3) == 0 ? 0 : next(40);
        }
        steps.push_back(step);
    }
    return steps;
}
