// The log's rules, played on a log without a window: the person's keys and the watch's ticks in the orders
// that have broken them, each checked by the log's promises (tests/log/LogOracle.h) and by the text it leaves.
#include "vcl/log/LogModel.h"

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
LogStep Move(LogStep::Key key, bool shift = false)
{
    LogStep step{LogStep::kMove, L""};
    step.key = key;
    step.shift = shift;
    return step;
}
const LogStep kCtrlBackspace{LogStep::kCtrlBackspace, L""};
// Another program's EM_REPLACESEL over the selection.
LogStep OtherReplace(std::wstring text, bool undoable)
{
    LogStep step{LogStep::kOtherReplace, std::move(text)};
    step.undoable = undoable;
    return step;
}
// The last `back` characters give way to `text`, and the log is not told.
LogStep Unreported(std::size_t back, std::wstring text)
{
    return {LogStep::kUnreported, std::move(text), back};
}
// Another program's EM_SETLIMITTEXT: the text's length, `above` more and `below` fewer.
LogStep OtherLimit(std::size_t above, std::size_t below)
{
    return {LogStep::kOtherLimit, L"", above, below};
}
const LogStep kRefusedTick{LogStep::kRefusedTick, L""};
const LogStep kOtherEmptyUndo{LogStep::kOtherEmptyUndo, L""};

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
        // Found as the line deleted, the breaks being alike, the typing after it was an edit of its own, and an
        // undo took back only that: the line never came back.
        {"Enter over a line and its break, typing, undo: the line comes back",
         {kEnter, Type(L"alpha1"), kTick, Move(LogStep::kHome), Move(LogStep::kDown, true), kEnter, Type(L"beta1"),
          kUndo},
         kLog + L"\r\nalpha1" + T(1)},
        {"and done again",
         {kEnter, Type(L"alpha1"), kTick, Move(LogStep::kHome), Move(LogStep::kDown, true), kEnter, Type(L"beta1"),
          kUndo, kUndo},
         kLog + L"\r\n\r\nbeta1Find! 00:00:01"},
        {"Ctrl+Backspace twice, a tick, undo: both words come back",
         {kCtrlBackspace, kCtrlBackspace, kTick, kUndo},
         kLog + T(1)},
        // Taken back with the note, the other program's text was lost, which it said could not be undone; then,
        // the note taken back alone, its text was left on the line of the watch before the note.
        {"another program's replacement for good at the end of a note: nothing is left to take back",
         {kEnter, Type(L"mynote"), OtherReplace(L"EXT", false), kUndo},
         kLog + L"\r\nmynoteEXT"},
        {"and at its start",
         {kEnter, Type(L"mynote"), SelectBack(8, 8), OtherReplace(L"EXT", false), kUndo},
         kLog + L"EXT\r\nmynote"},
        // The deleted word came back before the other program's text, which was left inside the line.
        {"and where a deletion was made",
         {SelectBack(14, 9), kDelete, OtherReplace(L"EXT", false), kTick, kUndo},
         L"Memo1\r\nFind! 12:00:01\r\nEXT 12:00:02" + T(1)},
        {"and one that may be undone is taken back with the note",
         {kEnter, Type(L"mynote"), OtherReplace(L"EXT", true), kUndo},
         kLog},
        {"a replacement for good into the note: nothing is left to take back",
         {kEnter, Type(L"mynote"), SelectBack(4, 2), OtherReplace(L"EXT", false), kTick, kUndo},
         kLog + L"\r\nmyEXTte" + T(1)},
        {"a replacement for good before the note moves it",
         {kEnter, Type(L"mynote"), SelectBack(30, 25), OtherReplace(L"EXTRA", false), kTick, kUndo},
         L"Memo1\r\nFind! 12EXTRA1\r\nFind! 12:00:02" + T(1)},
        {"an undo whose stretch changed unseen writes nothing",
         {kEnter, Type(L"mynote"), Unreported(4, L"NOTE"), kUndo},
         kLog + L"\r\nmyNOTE"},
        // The append took the line to have gone in whole and the model, seeing a length it did not expect, forgot
        // the person's edit.
        {"another program's limit above the length: every line goes in whole and the note stays to take back",
         {kEnter, Type(L"note"), OtherLimit(20, 0), kTick, kTick, kTick, kUndo},
         kLog + T(1) + T(2) + T(3)},
        {"and below it: the person's typing is refused, the lines go in all the same",
         {OtherLimit(0, 5), Type(L"x"), kTick, kTick, kBackspace, kUndo},
         kLog + T(1) + T(2)},
        {"a line the control refused: the note stays to take back",
         {kEnter, Type(L"note"), kRefusedTick, kTick, kUndo},
         kLog + T(2)},
        {"another program emptied the undo record: nothing to take back",
         {kEnter, Type(L"note"), kOtherEmptyUndo, kTick, kUndo},
         kLog + L"\r\nnote" + T(1)},
        {"an undo after a change unseen before it writes nothing",
         {kEnter, Type(L"mynote"), Unreported(40, L"!" + kLog.substr(5) + L"\r\nmynote"), kUndo},
         L"Memo1!\r\nFind! 12:00:01\r\nFind! 12:00:02\r\nmynote"},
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
        // Emptying the undo record was taken for a change unseen, which forgot the watch's last line too.
        {"at the end of the watch's line, the undo record emptied by another program", kLog, {kOtherEmptyUndo}, true},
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

// An end that another program's selection, or the keys of a control that steps by code unit, put between the two
// halves of a character moves on past it the way it was going.
TEST(LogModel, AnEndBetweenACharactersHalvesMovesOnTheWayItWasGoing)
{
    // A character's halves at 4 and 5, and at 8 and 9.
    const auto splits = [](std::size_t at) { return at == 5 || at == 9; };
    static const struct {
        const char* how;
        vcl::TextRange before, now, expected;
    } kCases[] = {
        {"Left into it", {6, 6}, {5, 5}, {4, 4}},
        {"Right into it", {4, 4}, {5, 5}, {6, 6}},
        {"Shift+Right into it", {2, 4}, {2, 5}, {2, 6}},
        {"Shift+Left into it", {6, 7}, {5, 7}, {4, 7}},
        {"a selection with both ends in characters, set from outside", {0, 0}, {5, 9}, {6, 10}},
        {"a caret set into one from the end", {12, 12}, {9, 9}, {8, 8}},
        {"nothing in one", {0, 0}, {3, 7}, {3, 7}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(vcl::SelectionKeptWhole(c.now, c.before, splits), c.expected);
    }
}

// No message tells the log's window code that the caret followed a line, so the model keeps that place itself: a
// Left from the new end, by code unit into the character the line ends in, goes back past it, not on to the end.
TEST(LogModel, AnEndKeptWholeGoesTheWayItWasGoingFromWhereTheCaretFollowedALine)
{
    vcl::LogModel model(L"");
    EXPECT_EQ(model.SelectionLeft({0, 0}, [](std::size_t) { return false; }), (vcl::TextRange{0, 0}));
    const vcl::LogModel::Append append = model.AppendLine(L"Find! \xD83D\xDE00", 0, {0, 0}, true);
    ASSERT_TRUE(append.caretFollows);
    const std::wstring text = append.text;
    model.LineWentIn(text.size());
    const auto splits = [&](std::size_t at) { return vcl::SplitsCharacter(text, at); };
    const std::size_t end = text.size();
    EXPECT_EQ(model.SelectionLeft({end - 1, end - 1}, splits), (vcl::TextRange{end - 2, end - 2}));
    EXPECT_EQ(model.SelectionLeft({end - 1, end - 1}, splits), (vcl::TextRange{end, end})) << "Right from there";
}

// A limit another program set, or a control short of memory, may let a line go in short. The model is told what
// went in: nothing of the person's moved, so their edit stays to take back, and the next line goes on a line of its
// own; a caret at the end follows the next only after a whole one.
TEST(LogModel, ALineThatWentInShortKeepsThePersonsEditAndTheNextGoesOnALineOfItsOwn)
{
    static const struct {
        const char* line;
        std::size_t wentIn;  // of "\r\nFind! 12:00:01"
        bool followed;       // the caret at the end followed the next line
    } kLines[] = {
        {"whole", 16, true},
        {"in part, its break whole", 8, false},
        {"in part, half its break", 1, false},
        {"not at all", 0, true},
    };
    for (const auto& l : kLines) {
        SCOPED_TRACE(l.line);
        vcl::LogModel model(L"Memo1");
        model.PersonEdited(5, {5, L"", L"\r\nnote"}, true);
        model.AppendLine(L"Find! 12:00:01", 11, {11, 11}, true);
        model.LineWentIn(11 + l.wentIn);
        const vcl::LogModel::Append next = model.AppendLine(L"Find! 12:00:02", 11 + l.wentIn, {0, 0}, true);
        EXPECT_EQ(next.text, L"\r\nFind! 12:00:02");
        model.LineWentIn(11 + l.wentIn + next.text.size());
        const std::wstring text
            = L"Memo1\r\nnote" + std::wstring(L"\r\nFind! 12:00:01").substr(0, l.wentIn) + next.text;
        const std::optional<vcl::LogModel::Undo> undo = model.TakeBack(
            text.size(), [&](std::size_t start, std::size_t stop) { return text.substr(start, stop - start); });
        ASSERT_TRUE(undo) << "the person's edit was forgotten";
        EXPECT_EQ(undo->start, 5u);
        EXPECT_EQ(undo->stop, 11u);

        vcl::LogModel atEnd(L"Memo1");
        atEnd.AppendLine(L"Find! 12:00:01", 5, {5, 5}, true);
        atEnd.LineWentIn(5 + l.wentIn);
        EXPECT_EQ(atEnd.AppendLine(L"Find! 12:00:02", 5 + l.wentIn, {5 + l.wentIn, 5 + l.wentIn}, true).caretFollows,
                  l.followed);
    }
}

// Wine's control writes an input method's composition into the text as it is made and deletes it when it is
// cancelled: a cancelled composition apart from the person's last edit started an edit of its own and left it
// empty, and the last edit could no longer be taken back. One that ends with nothing leaves the record as it was.
TEST(LogModel, ACompositionThatEndsWithNothingLeavesTheRecordAsItWas)
{
    struct Undone {
        std::size_t start, stop;
        std::wstring text;
    };
    static const struct {
        const char* composition;
        bool overSelection;  // its first step replaces a selection
        std::vector<vcl::TextChange> steps;
        Undone undone;  // what an undo then replaces, with what, in "ab\r\nnote" and the steps
    } kCompositions[] = {
        {"cancelled apart from the last edit", false, {{4, L"", L"x"}, {4, L"x", L"xy"}, {4, L"xy", L""}}, {2, 8, L""}},
        {"cancelled at the last edit's end", false, {{8, L"", L"x"}, {8, L"x", L"xy"}, {8, L"xy", L""}}, {2, 8, L""}},
        {"completed apart from it", false, {{4, L"", L"x"}, {4, L"x", L"xy"}}, {4, 6, L""}},
        {"cancelled over a selection, which stays deleted",
         true,
         {{5, L"ot", L"x"}, {5, L"x", L"xy"}, {5, L"xy", L""}},
         {5, 5, L"ot"}},
    };
    for (const auto& c : kCompositions) {
        SCOPED_TRACE(c.composition);
        vcl::LogModel model(L"ab");
        std::wstring text = L"ab\r\nnote";
        model.PersonEdited(2, {2, L"", L"\r\nnote"}, true);
        model.CompositionBegan();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const vcl::TextChange& step = c.steps[i];
            model.PersonEdited(text.size(), step, i > 0 || !c.overSelection);
            text.replace(step.position, step.removed.size(), step.inserted);
        }
        model.CompositionEnded();
        const std::optional<vcl::LogModel::Undo> undo = model.TakeBack(
            text.size(), [&](std::size_t start, std::size_t stop) { return text.substr(start, stop - start); });
        ASSERT_TRUE(undo);
        EXPECT_EQ(undo->start, c.undone.start);
        EXPECT_EQ(undo->stop, c.undone.stop);
        EXPECT_EQ(undo->text, c.undone.text);
    }
}

TEST(LogModel, TheViewFollowsOnlyWhereTheEndWasInView)
{
    for (bool inView : {true, false}) {
        SimulatedLog log(kLog);
        EXPECT_EQ(log.Append(L"Find! 00:00:01", inView).viewFollows, inView);
    }
}

// The stand-in control's own Ctrl+Left, which its Ctrl+Backspace deletes back to, never stops inside a character.
TEST(SimulatedLog, CtrlLeftGoesBackOverTheSpacesAndTheWordBeforeThem)
{
    static const struct {
        std::wstring_view line;  // up to the caret
        std::size_t start;
    } kCases[] = {
        {L"abc def", 4},
        {L"abc def   ", 4},
        {L"abc\tdef", 4},
        {L"   ", 0},
        {L"", 0},
        {L"word", 0},
        {L"x \xD83D\xDE00\xD83D\xDE01", 2},
        {L"a.b,c", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        EXPECT_EQ(WordLeftOf(c.line), c.start);
    }
}

}  // namespace
