// The log's rules, played on a log without a window: the person's keys and the watch's ticks in the orders
// that have broken them, each checked by the log's promises (tests/log/LogOracle.h) and by the text it leaves.
#include "vcl/LogModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/log/SimulatedLog.h"

namespace {

const LogStep kTick{LogStep::kTick, L""};
const LogStep kEnter{LogStep::kType, L"\r\n"};
const LogStep kUndo{LogStep::kUndo, L""};
const LogStep kBackspace{LogStep::kBackspace, L""};
const LogStep kDelete{LogStep::kDelete, L""};
const LogStep kCut{LogStep::kCut, L""};
const LogStep kSelectAll{LogStep::kSelectAll, L""};
LogStep Type(std::wstring text)
{
    return {LogStep::kType, std::move(text)};
}
LogStep Paste(std::wstring text)
{
    return {LogStep::kPaste, std::move(text)};
}
// Counted back from the end, the anchor first: Shift+Home over the last line's "abc def" is SelectBack(0, 7).
LogStep SelectBack(std::size_t anchor, std::size_t caret)
{
    return {LogStep::kSelect, L"", anchor, caret};
}

// "Memo1" and lines of the watch, as the log starts and grows.
const std::wstring kLog = L"Memo1\r\nFind! 12:00:01\r\nFind! 12:00:02";

// The k-th line of the watch, with the break that leads to it.
std::wstring T(int k)
{
    return L"\r\nFind! 00:00:0" + std::to_wstring(k);
}

TEST(LogModel, EveryOrderThatBrokeTheLogKeepsItsPromises)
{
    static const struct {
        const char* order;
        std::vector<LogStep> steps;  // played on kLog from its end
        std::wstring text;
    } kOrders[] = {
        // The person's notes and edits, and the lines since, undone and done again.
        {"a note typed at the end on a new line, a key at a time between ticks",
         {kEnter, kTick, Type(L"N"), kTick, Type(L"O"), kTick},
         kLog + L"\r\nNO" + T(1) + T(2) + T(3)},
        {"a note typed straight after a line of the watch",
         {Type(L"N"), kTick, Type(L"O"), kTick},
         kLog + L"NO" + T(1) + T(2)},
        {"Ctrl+A and Delete, ticks, undo", {kSelectAll, kDelete, kTick, kTick, kUndo}, kLog + T(1) + T(2)},
        {"Ctrl+A and Delete, ticks, undo and redo",
         {kSelectAll, kDelete, kTick, kTick, kUndo, kUndo},
         L"Find! 00:00:01" + T(2)},
        {"typing over a selection, a tick, undo", {SelectBack(20, 9), Type(L"typed over"), kTick, kUndo}, kLog + T(1)},
        {"a paste over a selection, ticks, undo and redo",
         {SelectBack(20, 9), Paste(L"pasted\r\ntext"), kTick, kTick, kUndo, kUndo},
         L"Memo1\r\nFind! 12:0pasted\r\ntext 12:00:02" + T(1) + T(2)},
        // Each fault once found: the order that showed it.
        {"a tick between Enter and a note: the note stays on the person's line",
         {kEnter, kTick, Type(L"ENDNOTE")},
         kLog + L"\r\nENDNOTE" + T(1)},
        {"Enter after a line of the watch, a tick, undo: the lines are not joined",
         {kEnter, kTick, kUndo},
         kLog + T(1)},
        {"a paste that ends in a break, a tick, undo", {Paste(L"note\r\n"), kTick, kUndo}, kLog + T(1)},
        {"a deleted selection is an edit of its own: undo brings back what was typed",
         {kEnter, Type(L"abc def"), SelectBack(0, 7), kDelete, kUndo},
         kLog + L"\r\nabc def"},
        {"a cut selection too",
         {kEnter, Type(L"abc def"), SelectBack(0, 7), kCut, kTick, kUndo},
         kLog + L"\r\nabc def" + T(1)},
        {"a line into an emptied log, undo: what comes back is not glued to it",
         {kSelectAll, kBackspace, kTick, kUndo},
         kLog + T(1)},
        {"a line into an emptied log, undo and redo", {kSelectAll, kBackspace, kTick, kUndo, kUndo}, L"Find! 00:00:01"},
        {"Backspace into a line of the watch between ticks: the caret stays where the person deletes",
         {kBackspace, kTick, kBackspace, kTick},
         L"Memo1\r\nFind! 12:00:01\r\nFind! 12:00:" + T(1) + T(2)},
        {"a space typed before a space: typing on stays one edit",
         {SelectBack(9, 9), Type(L"ab "), kTick, kUndo},
         kLog + T(1)},
        {"an emoji typed as its two halves between ticks, then undone",
         {Type(L"\xD83D\xDE00"), kTick, kUndo},
         kLog + T(1)},
    };
    for (const auto& o : kOrders) {
        SCOPED_TRACE(o.order);
        SimulatedLog log(kLog);
        for (const LogStep& step : o.steps)
            log.Play(step);
        EXPECT_EQ(log.Text(), o.text);
        EXPECT_EQ(log.Oracle().Faults(), std::vector<std::string>());
    }
}

TEST(LogModel, UndoSelectsWhatCameBackAndNeverHalfACharacter)
{
    static const struct {
        const char* edit;
        std::wstring log;
        std::vector<LogStep> steps;
        vcl::LogSelection selection;
    } kEdits[] = {
        {"a deletion undone selects what came back", kLog, {SelectBack(14, 0), kDelete, kUndo}, {23, 37}},
        // Found by code unit, the paste would start between the halves of the first emoji.
        {"an emoji pasted before another with the same first half, undone",
         L"x\xD83D\xDE00",
         {SelectBack(2, 2), Paste(L"\xD83D\xDE01"), kUndo},
         {1, 1}},
        {"and done again", L"x\xD83D\xDE00", {SelectBack(2, 2), Paste(L"\xD83D\xDE01"), kUndo, kUndo}, {1, 3}},
    };
    for (const auto& e : kEdits) {
        SCOPED_TRACE(e.edit);
        SimulatedLog log(e.log);
        for (const LogStep& step : e.steps)
            log.Play(step);
        EXPECT_EQ(log.Selection(), e.selection);
        EXPECT_EQ(log.Oracle().Faults(), std::vector<std::string>());
    }
}

// Only a caret at the end of the watch's own last line, whole, follows a new line; every other selection stays.
TEST(LogModel, ALineMovesTheCaretOnlyFromTheEndOfTheWatchsOwnLine)
{
    static const struct {
        const char* person;
        std::wstring log;
        std::vector<LogStep> steps;
        bool follows;
    } kCarets[] = {
        {"at the end of the watch's line", kLog, {}, true},
        {"at the end of the program's first line", L"Memo1", {}, true},
        {"in an empty log", L"", {}, true},
        {"at the end of a note typed after the watch's line", kLog, {Type(L"x")}, false},
        {"on the empty line Enter made", kLog, {kEnter}, false},
        {"at the end of a line of the watch the person shortened", kLog, {kBackspace}, false},
        {"selecting up to the end", kLog, {SelectBack(5, 0)}, false},
        {"selecting from the end", kLog, {SelectBack(0, 5)}, false},
        {"in the middle", kLog, {SelectBack(3, 3)}, false},
    };
    for (const auto& c : kCarets) {
        SCOPED_TRACE(c.person);
        SimulatedLog log(c.log);
        for (const LogStep& step : c.steps)
            log.Play(step);
        const vcl::LogSelection before = log.Selection();
        log.Play(kTick);
        const std::size_t end = log.Text().size();
        EXPECT_EQ(log.Selection(), c.follows ? (vcl::LogSelection{end, end}) : before);
        EXPECT_EQ(log.Oracle().Faults(), std::vector<std::string>());
    }
}

TEST(LogModel, TheViewFollowsOnlyWhereTheEndWasInView)
{
    for (bool inView : {true, false}) {
        SimulatedLog log(kLog);
        EXPECT_EQ(log.Append(L"Find! 00:00:01", inView).viewFollows, inView);
    }
}

}  // namespace
