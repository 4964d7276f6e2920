// The log's rules over any order of the person's keys and the watch's ticks: each input is a list of steps,
// played on the log without a window, and every promise of tests/log/LogOracle.h is checked after each step,
// with the view's: it follows a new line exactly where the end was in view. A broken promise aborts with the
// steps' text and what broke.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/log/SimulatedLog.h"

namespace {

// The steps so far, one a line, to be kept as a row of the table in tests/native/LogModelTest.cpp.
void PrintSteps(const std::vector<LogStep>& steps)
{
    static const char* const kKinds[]
        = {"Type",        "Paste",        "Backspace",  "Delete",         "CtrlBackspace", "Cut",        "Undo",
           "Select",      "Click",        "SelectAll",  "RetypeLine",     "Move",          "Tick",       "OtherReplace",
           "OtherSelect", "OtherSetText", "OtherLimit", "OtherEmptyUndo", "Unreported",    "RefusedTick"};
    static const char* const kKeys[] = {"Left",      "Right",    "Up",     "Down",     "Home",    "End",
                                        "Ctrl+Home", "Ctrl+End", "PageUp", "PageDown", "WheelUp", "WheelDown"};
    for (const LogStep& step : steps) {
        std::fprintf(stderr, "  %s", kKinds[step.kind]);
        for (wchar_t c : step.text)
            std::fprintf(stderr, c >= 0x20 && c < 0x7F ? " %c" : " \\x%04X", static_cast<unsigned>(c));
        switch (step.kind) {
        case LogStep::kSelect:
        case LogStep::kOtherSelect:
            std::fprintf(stderr, " %zu back, caret %zu back", step.anchor, step.caret);
            break;
        case LogStep::kClick:
            std::fprintf(stderr, " %zu back", step.caret);
            break;
        case LogStep::kUnreported:
            std::fprintf(stderr, " over the last %zu", step.anchor);
            break;
        case LogStep::kOtherLimit:
            std::fprintf(stderr, " the length and %zu, less %zu", step.anchor, step.caret);
            break;
        case LogStep::kMove:
            std::fprintf(stderr, " %s%s", step.shift ? "Shift+" : "", kKeys[step.key]);
            break;
        case LogStep::kOtherReplace:
            std::fprintf(stderr, step.undoable ? " undoable" : " for good");
            break;
        default:
            break;
        }
        std::fprintf(stderr, "\n");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t used = 0;
    // The input's bytes as the choices of the steps; past its end, every choice is the first.
    const auto next = [&](std::size_t choices) -> std::size_t { return used < size ? data[used++] % choices : 0; };
    SimulatedLog log(L"Memo1");
    std::vector<LogStep> steps;
    while (used < size) {
        const LogStep& step = steps.emplace_back(RandomLogSteps(1, next).front());
        const bool endInView = next(4) != 0;
        const std::optional<vcl::LogModel::Append> append = log.Play(step, endInView);
        if (append && append->viewFollows != endInView) {
            std::fprintf(stderr, "the view followed where the end was %s\n", endInView ? "in view" : "out of view");
            PrintSteps(steps);
            std::abort();
        }
        if (!log.Oracle().Faults().empty()) {
            std::fprintf(stderr, "%s, after\n", log.Oracle().Faults().front().c_str());
            PrintSteps(steps);
            std::abort();
        }
    }
    return 0;
}
