#pragma once

#include <algorithm>
#include <iterator>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a person does in the log, what another program does to it, and the watch's ticks, as steps a test plays on
// the simulated log or on the real one.
struct LogStep {
    enum Kind {
        kType,   // `text`, a key at a time: a character outside the BMP comes as its two halves, "\r\n" as Enter
        kPaste,  // `text`, at once, by Ctrl+V or the context menu
        kBackspace,
        kDelete,  // the Delete key, or the context menu's Delete, which takes a selection only
        kCtrlBackspace,
        kCut,         // Ctrl+X or the context menu's Cut
        kUndo,        // Ctrl+Z or the context menu's Undo, and a redo after an undo
        kSelect,      // a drag of the mouse from `anchor` to `caret`, each counted back from the end, in characters
        kClick,       // a click that puts the caret at `caret`, counted back from the end
        kSelectAll,   // Ctrl+A or the context menu's Select All
        kRetypeLine,  // Home, then Shift+Down over the caret's line and its break, and `text` typed over them
        kMove,        // `key`, Shift held where `shift`: the arrows, Home and End, the page keys, the wheel
        kTick,        // a line of the watch
        // Another program's messages, positions counted back from the end in code units, as a program may send
        // them whatever the characters.
        kOtherReplace,    // EM_REPLACESEL with `text`, undoable where `undoable`
        kOtherSelect,     // EM_SETSEL from `anchor` to `caret`
        kOtherSetText,    // WM_SETTEXT with `text`
        kOtherLimit,      // EM_SETLIMITTEXT to the text's length, `anchor` more and `caret` fewer: above or below it
        kOtherEmptyUndo,  // EM_EMPTYUNDOBUFFER
        // A change the log is not told of, as a message it did not take for an edit could make: the last
        // `anchor` characters give way to `text`. Only a log without a window plays it.
        kUnreported,
        // A line of the watch that the control takes none of, as when its memory runs out. Only a log without a
        // window plays it.
        kRefusedTick,
    } kind;
    std::wstring text;
    std::size_t anchor = 0, caret = 0;
    enum Key { kLeft, kRight, kUp, kDown, kHome, kEnd, kCtrlHome, kCtrlEnd, kPageUp, kPageDown, kWheelUp, kWheelDown };
    Key key = kLeft;
    bool shift = false;
    bool byMenu = false;
    bool undoable = false;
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
    // As a person works: typing most, Enter often, taking edits back often, moving about and reading, and the
    // watch ticking between; now and then another program, most often replacing at the caret where the person
    // types.
    static const LogStep::Kind kKinds[] = {
        LogStep::kType,          LogStep::kType,         LogStep::kType,         LogStep::kType,
        LogStep::kPaste,         LogStep::kBackspace,    LogStep::kBackspace,    LogStep::kDelete,
        LogStep::kCtrlBackspace, LogStep::kCut,          LogStep::kUndo,         LogStep::kUndo,
        LogStep::kSelect,        LogStep::kSelect,       LogStep::kClick,        LogStep::kSelectAll,
        LogStep::kRetypeLine,    LogStep::kRetypeLine,   LogStep::kUndo,         LogStep::kMove,
        LogStep::kMove,          LogStep::kMove,         LogStep::kMove,         LogStep::kTick,
        LogStep::kTick,          LogStep::kTick,         LogStep::kTick,         LogStep::kOtherReplace,
        LogStep::kOtherSelect,   LogStep::kOtherSetText, LogStep::kUnreported,   LogStep::kOtherLimit,
        LogStep::kRefusedTick,   LogStep::kOtherReplace, LogStep::kOtherReplace, LogStep::kOtherEmptyUndo,
    };
    static const wchar_t* const kTexts[] = {L"a",
                                            L"b",
                                            L" ",
                                            L"\r\n",
                                            L"\r\n",
                                            L"\xD83D\xDE00",
                                            L"\xD83D\xDE01",
                                            L"ab cd",
                                            L"\r\nx",
                                            L"y\r\n",
                                            L"p\r\nq",
                                            L"\xE9\xD83D\xDE00\xFC"};
    std::vector<LogStep> steps;
    while (steps.size() < count) {
        LogStep step{kKinds[next(std::size(kKinds))], L""};
        switch (step.kind) {
        case LogStep::kType:
        case LogStep::kRetypeLine:
        case LogStep::kPaste:
        case LogStep::kOtherReplace:
        case LogStep::kUnreported:
            step.text = kTexts[next(std::size(kTexts))];
            break;
        case LogStep::kOtherSetText:
            step.text = next(2) ? L"Memo1" : L"x\xD83D\xDE00y\r\nz";
            break;
        default:
            break;
        }
        // Mostly near the end, where the person types; often a caret alone, and often at the end.
        step.anchor = next(3) == 0 ? 0 : next(40);
        step.caret = next(3) == 0 ? step.anchor : next(3) == 0 ? 0 : next(40);
        step.key = static_cast<LogStep::Key>(next(LogStep::kWheelDown + 1));
        step.shift = next(3) == 0;
        step.byMenu = next(4) == 0;
        step.undoable = next(2) == 0;
        steps.push_back(step);
    }
    return steps;
}
