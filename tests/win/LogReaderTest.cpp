// The log while someone reads it: the watch appends at every tick, and must neither take the reader's
// selection away nor move the view under them.
#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, whose types it uses.
#include <imm.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/win/support/Canvas.h"
#include "tests/win/support/Clipboard.h"
#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/MessageBoxWatcher.h"
#include "tests/win/support/MessagePump.h"
#include "tests/win/support/RunningCopy.h"

using namespace std::chrono_literals;

namespace {

// Opens the log's context menu where a right click would, reads whether its first item, Undo, can be chosen, and
// posts `keys` to the menu, which must close it.
struct ContextMenu {
    bool shown = false;
    bool undoOffered = false;
};
ContextMenu OpenContextMenu(HWND memo, std::initializer_list<WPARAM> keys)
{
    ContextMenu seen;
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!seen.shown && std::chrono::steady_clock::now() < deadline) {
            const HWND menu = FindWindowW(L"#32768", nullptr);
            if (!menu || !IsWindowVisible(menu)) {
                Sleep(20);
                continue;
            }
            const HMENU items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
            seen.shown = true;
            seen.undoOffered = !(GetMenuState(items, 0, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
            for (WPARAM key : keys)
                PostMessageW(menu, WM_KEYDOWN, key, 1);
        }
    });
    RECT place;
    GetWindowRect(memo, &place);
    SendMessageW(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo), MAKELPARAM(place.left + 10, place.top + 10));
    watcher.join();
    return seen;
}

class LogReader : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        memo_ = Form1->Memo1->Handle();
    }

    // A log longer than its window, the first line the memo's own.
    void FillLog()
    {
        std::wstring text = L"Memo1";
        for (int i = 1; i < 40; ++i)
            text += L"\r\nFind! 12:34:" + std::to_wstring(10 + i);
        SetWindowTextW(memo_, text.c_str());
    }

    static constexpr int kEnd = -1;  // as a line: the end of the log
    struct Place {
        int line, column;
    };

    DWORD CharAt(int line, int column) const
    {
        return static_cast<DWORD>(SendMessageW(memo_, EM_LINEINDEX, line, 0) + column);
    }
    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD start = 0, stop = 0;
        SendMessageW(memo_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
        return {start, stop};
    }
    LRESULT FirstVisibleLine() const { return SendMessageW(memo_, EM_GETFIRSTVISIBLELINE, 0, 0); }

    // `key` as the control receives it, with `modifier` held down if one is given, and the character it types
    // where it types one.
    void Press(WORD key, WORD modifier = 0, wchar_t typed = 0) const
    {
        BYTE keys[256], held[256];
        GetKeyboardState(keys);
        std::copy(std::begin(keys), std::end(keys), held);
        held[key] = 0x80;
        if (modifier)
            held[modifier] = 0x80;
        SetKeyboardState(held);
        SendMessageW(memo_, WM_KEYDOWN, key, 1);
        if (typed)
            SendMessageW(memo_, WM_CHAR, typed, 1);
        SendMessageW(memo_, WM_KEYUP, key, 1);
        SetKeyboardState(keys);
    }
    // Shift+Right as the reader presses it: it moves the caret's end of the selection, whichever end that is.
    void ShiftRight() const { Press(VK_RIGHT, VK_SHIFT); }

public:
    HWND Memo() const { return memo_; }
    void Arrow(WORD key, WORD modifier = 0, wchar_t typed = 0) const { Press(key, modifier, typed); }
    // What the reader does to move through the log.
    void WheelUp() const { SendMessageW(memo_, WM_MOUSEWHEEL, MAKEWPARAM(0, 3 * WHEEL_DELTA), 0); }
    void WheelDownToTheEnd() const
    {
        SendMessageW(memo_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60 * WHEEL_DELTA)), 0);
    }
    void PageUp() const { Press(VK_PRIOR); }
    void CtrlHome() const { Press(VK_HOME, VK_CONTROL); }
    void CtrlEnd() const { Press(VK_END, VK_CONTROL); }

protected:
    void Type(std::wstring_view keys) const
    {
        for (wchar_t key : keys)
            SendMessageW(memo_, WM_CHAR, key, 1);
    }

    // The watch runs at a short interval from here on; ticks come only while the test pumps messages, and one
    // wait may see more than one.
    void Watch()
    {
        StartWatching(L"50");
        ASSERT_EQ(Form1->Button1->Caption(), L"Pause");
    }
    void WaitForTicks(int ticks)
    {
        const int target = ticks_ + ticks;
        ASSERT_TRUE(PumpUntil([&] { return ticks_ >= target; }, 10s)) << "the watch did not tick";
    }

    // The last line stands inside the visible part of the log.
    bool LastLineInView() const
    {
        RECT text;
        SendMessageW(memo_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        const LRESULT lastLine = SendMessageW(memo_, EM_GETLINECOUNT, 0, 0) - 1;
        const int top = static_cast<short>(HIWORD(SendMessageW(memo_, EM_POSFROMCHAR, CharAt(lastLine, 0), 0)));
        return top >= text.top && top < text.bottom;
    }

    RunningCopy notepad_{L"notepad.exe"};
    HWND memo_ = nullptr;
};

TEST_F(LogReader, ATickKeepsTheReadersSelectionAndViewAndFollowsOnlyACaretAtTheEnd)
{
    static const struct {
        const char* reader;
        bool focused;  // the log has the focus; otherwise the button has it
        Place anchor, caret;
        int firstVisible;          // the line scrolled to the top before the tick; kEnd: wherever the caret shows
        Place afterShiftRight[2];  // the selection once Shift+Right has moved the caret's end
    } kReaders[] = {
        {"the caret at the end, nothing selected", true, {kEnd, 0}, {kEnd, 0}, kEnd, {}},
        {"the caret at the end, nothing selected, the log not focused", false, {kEnd, 0}, {kEnd, 0}, kEnd, {}},
        {"lines selected downwards", true, {5, 0}, {8, 3}, 4, {{5, 0}, {8, 4}}},
        {"lines selected upwards", true, {8, 3}, {5, 0}, 4, {{5, 1}, {8, 3}}},
        // Deselecting to find the caret's end scrolled the caret into view under Wine, and the view came back to
        // the selection at every tick, however the reader had scrolled away from it.
        {"lines selected downwards, scrolled out of view", true, {1, 0}, {3, 2}, 12, {{1, 0}, {3, 3}}},
        {"lines selected upwards, scrolled out of view", true, {3, 2}, {1, 0}, 12, {{1, 1}, {3, 2}}},
        {"the caret in the middle, the view scrolled up", true, {10, 2}, {10, 2}, 2, {{10, 2}, {10, 3}}},
    };
    for (const auto& c : kReaders) {
        SCOPED_TRACE(c.reader);
        FillLog();
        SetFocus(memo_);
        const int end = GetWindowTextLengthW(memo_);
        const auto at = [&](Place place) { return place.line == kEnd ? end : CharAt(place.line, place.column); };
        SendMessageW(memo_, EM_SETSEL, at(c.anchor), at(c.caret));
        if (c.firstVisible == kEnd)
            SendMessageW(memo_, EM_SCROLLCARET, 0, 0);
        else
            SendMessageW(memo_, EM_LINESCROLL, 0, c.firstVisible - FirstVisibleLine());
        if (!c.focused)
            SetFocus(Form1->Button1->Handle());
        const std::pair<DWORD, DWORD> selection = Selection();
        const LRESULT firstVisible = FirstVisibleLine();
        const std::wstring text = Form1->Memo1->Text();

        Form1->Timer1Timer(Form1->Timer1);

        const std::wstring after = Form1->Memo1->Text();
        ASSERT_EQ(after.substr(0, text.size()), text) << "the text before the new line changed";
        EXPECT_TRUE(std::regex_match(after.substr(text.size()), std::wregex(L"\r\nFind! [0-9]{2}:[0-9]{2}:[0-9]{2}")));
        if (c.firstVisible == kEnd) {
            const DWORD newEnd = static_cast<DWORD>(after.size());
            EXPECT_EQ(Selection(), std::make_pair(newEnd, newEnd)) << "the caret did not follow the end";
            EXPECT_TRUE(LastLineInView()) << "the view did not follow the new line";
            continue;
        }
        EXPECT_EQ(Selection(), selection);
        EXPECT_EQ(FirstVisibleLine(), firstVisible);
        ShiftRight();
        EXPECT_EQ(Selection(), std::make_pair(at(c.afterShiftRight[0]), at(c.afterShiftRight[1])))
            << "the caret's end of the selection changed";
    }
}

// A reader's parked caret or held selection costs a tick no more than following the end: the log's drawing is held
// while the line goes in and the selection and view are put back, and then only what the line changed on the screen
// is drawn: nothing where it went in out of view and the view did not move, the rows from its own down where it
// shows. The whole log was drawn again at every tick. Either way the screen then shows what drawing the log anew
// shows.
TEST_F(LogReader, ATickBesideAParkedCaretDrawsOnlyWhatTheLineChanges)
{
    static const struct {
        const char* reader;
        bool longLog;  // longer than its window; otherwise it shows whole
        Place anchor, caret;
        int firstVisible;  // the line scrolled to the top before the tick; kEnd: the end in view
        bool drawn;        // the line shows, and with it the rows from its own down are drawn
    } kReaders[] = {
        {"a caret parked in the middle of a long log", true, {10, 2}, {10, 2}, 8, false},
        {"a selection held there", true, {10, 0}, {11, 3}, 8, false},
        {"a caret parked in a log that shows whole", false, {0, 2}, {0, 2}, 0, true},
        {"a selection held there", false, {0, 0}, {1, 4}, 0, true},
        {"a caret parked out of view, the end in view", true, {2, 1}, {2, 1}, kEnd, true},
    };
    for (const auto& r : kReaders) {
        SCOPED_TRACE(r.reader);
        if (r.longLog)
            FillLog();
        else
            SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        SendMessageW(memo_, EM_SETSEL, CharAt(r.anchor.line, r.anchor.column), CharAt(r.caret.line, r.caret.column));
        if (r.firstVisible == kEnd)
            SendMessageW(memo_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60 * WHEEL_DELTA)), 0);
        else
            SendMessageW(memo_, EM_LINESCROLL, 0, r.firstVisible - FirstVisibleLine());
        UpdateWindow(memo_);
        const std::pair<DWORD, DWORD> selection = Selection();
        const LRESULT firstVisible = FirstVisibleLine();
        const DWORD end = GetWindowTextLengthW(memo_);

        Form1->Memo1->AppendLine(L"Find! 12:34:56");

        ASSERT_EQ(Selection(), selection);
        RECT text, update;
        SendMessageW(memo_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        if (!r.drawn) {
            EXPECT_EQ(FirstVisibleLine(), firstVisible);
            EXPECT_FALSE(GetUpdateRect(memo_, &update, FALSE))
                << "the log is drawn again though the line went in out of view";
        } else {
            ASSERT_TRUE(GetUpdateRect(memo_, &update, FALSE)) << "the new line is not drawn";
            const int lineTop = static_cast<short>(HIWORD(SendMessageW(memo_, EM_POSFROMCHAR, end + 2, 0)));
            EXPECT_GE(update.top, std::max<LONG>(text.top, lineTop)) << "rows above the new line are drawn again";
        }
        UpdateWindow(memo_);
        RECT client;
        GetClientRect(memo_, &client);
        Canvas shown({client.right, client.bottom}), drawnAnew({client.right, client.bottom});
        const HDC dc = GetDC(memo_);
        HideCaret(memo_);
        shown.CopyFrom(dc, 0, 0);
        RedrawWindow(memo_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        drawnAnew.CopyFrom(dc, 0, 0);
        ShowCaret(memo_);
        ReleaseDC(memo_, dc);
        EXPECT_TRUE(shown.Colours() == drawnAnew.Colours()) << "the screen shows what drawing the log anew does not";
    }
}

// The log remembers whether its last line is one it wrote, so as not to ask the control at every tick; what
// the user does to the text in between must still decide where the next line goes.
TEST_F(LogReader, ALineGoesOnALineOfItsOwnWhateverTheUserDidSinceTheLastOne)
{
    static const struct {
        const char* edit;
        void (*apply)(HWND memo);
        std::vector<std::wstring> lastLines;  // after the next line
    } kEdits[] = {
        {"typed a note at the end",
         [](HWND memo) {
             const int end = GetWindowTextLengthW(memo);
             SendMessageW(memo, EM_SETSEL, end, end);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nmy note"));
         },
         {L"Find! 12:34:56", L"my note", L"Find! 12:34:57"}},
        // As long as before, so only the modify flag tells. The empty last line is the person's: the next line goes
        // in after it.
        {"emptied the last line and typed as many characters at the start",
         [](HWND memo) {
             const int end = GetWindowTextLengthW(memo);
             SendMessageW(memo, EM_SETSEL, end - 14, end);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
             SendMessageW(memo, EM_SETSEL, 0, 0);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"my own notes: "));
         },
         {L"Find! 12:34:55", L"", L"Find! 12:34:57"}},
        {"nothing", [](HWND) {}, {L"Find! 12:34:55", L"Find! 12:34:56", L"Find! 12:34:57"}},
    };
    for (const auto& c : kEdits) {
        SCOPED_TRACE(c.edit);
        SetWindowTextW(memo_, L"Memo1");
        Form1->Memo1->AppendLine(L"Find! 12:34:55");
        Form1->Memo1->AppendLine(L"Find! 12:34:56");
        c.apply(memo_);
        Form1->Memo1->AppendLine(L"Find! 12:34:57");
        const std::vector<std::wstring> lines = LogLines();
        ASSERT_GE(lines.size(), c.lastLines.size());
        EXPECT_EQ(std::vector<std::wstring>(lines.end() - c.lastLines.size(), lines.end()), c.lastLines);
    }
}

// The watch appends without undo, which empties the control's one step of it; the person's last edit must still
// come back, and go again on a second undo, however many lines went in since. The lines stay where they are.
TEST_F(LogReader, UndoTakesBackThePersonsLastEditAndOnlyThatWhateverWentInSince)
{
    static const struct {
        const char* edit;
        void (*make)(HWND memo);
    } kEdits[] = {
        // A line that went in on the empty line Enter made was joined to the line before by the undo.
        {"Enter at the end of a line of the watch",
         [](HWND memo) {
             const int end = GetWindowTextLengthW(memo);
             SendMessageW(memo, EM_SETSEL, end, end);
             SendMessageW(memo, WM_CHAR, L'\r', 1);
         }},
        {"a paste that ends in a line break, at the end",
         [](HWND memo) {
             ASSERT_TRUE(PutOnClipboard(memo, L"pasted\r\n"));
             const int end = GetWindowTextLengthW(memo);
             SendMessageW(memo, EM_SETSEL, end, end);
             SendMessageW(memo, WM_CHAR, 0x16, 1);  // Ctrl+V
         }},
        {"Ctrl+A and Delete",
         [](HWND memo) {
             SendMessageW(memo, EM_SETSEL, 0, -1);
             SendMessageW(memo, WM_KEYDOWN, VK_DELETE, 1);
         }},
        {"typing over a selection",
         [](HWND memo) {
             SendMessageW(memo, EM_SETSEL, 2, 13);
             for (wchar_t key : std::wstring_view(L"typed over"))
                 SendMessageW(memo, WM_CHAR, key, 1);
         }},
        {"a paste over a selection",
         [](HWND memo) {
             ASSERT_TRUE(PutOnClipboard(memo, L"pasted\r\ntext"));
             SendMessageW(memo, EM_SETSEL, 9, 30);
             SendMessageW(memo, WM_CHAR, 0x16, 1);  // Ctrl+V
         }},
        // Found as the line deleted, the breaks being alike, the typing after it was an edit of its own, and the
        // undo took back only that: the line never came back.
        {"Enter over a line and its break, and typing",
         [](HWND memo) {
             SendMessageW(memo, EM_SETSEL, 7, 23);
             for (wchar_t key : std::wstring_view(L"\rbeta1"))
                 SendMessageW(memo, WM_CHAR, key, 1);
         }},
        // The message another program sends, sent here so that no tick falls between the text read before it and
        // the edit.
        {"another program's replacement that may be undone",
         [](HWND memo) {
             SendMessageW(memo, EM_SETSEL, 7, 23);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"EXT\r\n"));
         }},
    };
    static const struct {
        const char* undo;
        void (*apply)(HWND memo);
    } kUndos[] = {
        {"Ctrl+Z", [](HWND memo) { SendMessageW(memo, WM_CHAR, 0x1A, 1); }},
        {"WM_UNDO", [](HWND memo) { SendMessageW(memo, WM_UNDO, 0, 0); }},
        {"EM_UNDO", [](HWND memo) { SendMessageW(memo, EM_UNDO, 0, 0); }},
        {"Alt+Backspace", [](HWND memo) { SendMessageW(memo, WM_SYSKEYDOWN, VK_BACK, 1 | (1 << 29)); }},
    };
    Watch();
    for (const auto& e : kEdits)
        for (const auto& u : kUndos)
            for (int ticks : {1, 5}) {
                SCOPED_TRACE(std::string(e.edit) + ", undone by " + u.undo + " after " + std::to_string(ticks)
                             + " ticks");
                SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50\r\nFind! 12:34:51");
                SetFocus(memo_);
                WaitForTicks(1);
                EXPECT_FALSE(SendMessageW(memo_, EM_CANUNDO, 0, 0)) << "undo offered before any edit";
                const std::wstring original = Form1->Memo1->Text();
                e.make(memo_);
                const std::wstring edited = Form1->Memo1->Text();
                ASSERT_NE(edited, original) << "the edit changed nothing";
                WaitForTicks(ticks);
                const std::wstring watched = Form1->Memo1->Text();
                ASSERT_EQ(watched.substr(0, edited.size()), edited);
                const std::wstring logged = watched.substr(edited.size());
                ASSERT_TRUE(std::regex_match(logged, std::wregex(L"(\r\n)?Find! [0-9:]{8}(\r\nFind! [0-9:]{8})*")));

                EXPECT_TRUE(SendMessageW(memo_, EM_CANUNDO, 0, 0)) << "undo not offered after the edit";
                u.apply(memo_);
                EXPECT_EQ(Form1->Memo1->Text(), original + (logged.starts_with(L"\r\n") ? L"" : L"\r\n") + logged)
                    << "the edit did not come back, or the lines since moved";
                EXPECT_TRUE(SendMessageW(memo_, EM_CANUNDO, 0, 0)) << "the way back again not offered";
                u.apply(memo_);
                EXPECT_EQ(Form1->Memo1->Text(), watched) << "a second undo did not put the edit in again";
            }
}

// The log has no scroll bars, so the wheel and the keys are the reader's only ways back through it: the view
// stays where they took it while lines go in, and follows again once the reader is back at the end.
TEST_F(LogReader, TheViewFollowsNewLinesOnlyWhileTheEndIsInView)
{
    static const struct {
        const char* away;
        void (LogReader::*goAway)() const;
        void (LogReader::*comeBack)() const;
    } kReaders[] = {
        {"the wheel three notches up", &LogReader::WheelUp, &LogReader::WheelDownToTheEnd},
        {"PageUp", &LogReader::PageUp, &LogReader::CtrlEnd},
        {"Ctrl+Home", &LogReader::CtrlHome, &LogReader::CtrlEnd},
    };
    Watch();
    for (const auto& r : kReaders)
        for (bool focused : {true, false}) {
            SCOPED_TRACE(std::string(r.away) + (focused ? ", the log focused" : ", the button focused"));
            FillLog();
            SetFocus(memo_);
            const int end = GetWindowTextLengthW(memo_);
            SendMessageW(memo_, EM_SETSEL, end, end);
            SendMessageW(memo_, EM_SCROLLCARET, 0, 0);
            (this->*r.goAway)();
            if (!focused)
                SetFocus(Form1->Button1->Handle());
            const LRESULT firstVisible = FirstVisibleLine();
            ASSERT_FALSE(LastLineInView());

            WaitForTicks(3);
            EXPECT_EQ(FirstVisibleLine(), firstVisible) << "the view moved from where the reader took it";

            (this->*r.comeBack)();
            ASSERT_TRUE(LastLineInView());
            WaitForTicks(3);
            EXPECT_TRUE(LastLineInView()) << "the view did not follow again from the end";
        }
}

// A note typed at the end of the log, a key at a time while lines go in, stays whole on its line, and every
// line of the watch stays whole on a line of its own.
TEST_F(LogReader, ANoteTypedAtTheEndStaysWholeAndLinesGoInAfterIt)
{
    const std::wstring line = L"(Find! [0-9]{2}:[0-9]{2}:[0-9]{2})";
    static const struct {
        const char* where;
        const wchar_t* first;  // typed before the note
        bool tickBeforeNote;   // a line goes in between the first keys and the note
        const wchar_t* note;
        const wchar_t* log;  // the log afterwards, "%" standing for a line of the watch
    } kNotes[] = {
        {"on a new line", L"\r", false, L"NOTE", L"Memo1(\r\n%)+\r\nNOTE(\r\n%)+"},
        // The line went in on the empty line Enter made, the caret followed it and the note was glued to it.
        {"on a new line, a tick falling between Enter and the note", L"\r", true, L"NOTE",
         L"Memo1(\r\n%)+\r\nNOTE(\r\n%)+"},
        {"straight after a line of the watch", L"", false, L"NOTE", L"Memo1(\r\n%)*\r\n%NOTE(\r\n%)+"},
    };
    Watch();
    for (const auto& n : kNotes) {
        SCOPED_TRACE(n.where);
        SetWindowTextW(memo_, L"Memo1");
        SetFocus(memo_);
        SendMessageW(memo_, EM_SETSEL, 5, 5);
        WaitForTicks(1);
        Type(n.first);
        if (n.tickBeforeNote)
            WaitForTicks(1);
        for (wchar_t key : std::wstring_view(n.note)) {
            Type(std::wstring(1, key));
            WaitForTicks(1);
        }
        std::wstring pattern;
        for (const wchar_t* c = n.log; *c; ++c)
            pattern += *c == L'%' ? line : std::wstring(1, *c);
        EXPECT_TRUE(std::regex_match(Form1->Memo1->Text(), std::wregex(pattern))) << testing::PrintToString(LogLines());
    }
}

// The control's context menu asks the control's own record, which every line of the watch empties: it must offer
// Undo exactly when there is an edit of the person's to take back, and its Undo must take back that edit.
TEST_F(LogReader, TheContextMenuOffersUndoExactlyWhenThereIsAnEditToTakeBack)
{
    Watch();
    SetWindowTextW(memo_, L"Memo1");
    SetFocus(memo_);
    WaitForTicks(1);
    const ContextMenu before = OpenContextMenu(memo_, {VK_ESCAPE});
    ASSERT_TRUE(before.shown);
    EXPECT_FALSE(before.undoOffered) << "Undo offered before any edit";

    const std::wstring original = Form1->Memo1->Text();
    SendMessageW(memo_, EM_SETSEL, 0, 5);
    SendMessageW(memo_, WM_KEYDOWN, VK_DELETE, 1);
    WaitForTicks(3);
    // Paused, as ticks would go on inside the menu's loop.
    Click(Form1->Button1);
    SetFocus(memo_);
    const std::wstring logged = Form1->Memo1->Text();
    const ContextMenu after = OpenContextMenu(memo_, {VK_DOWN, VK_RETURN});
    ASSERT_TRUE(after.shown);
    EXPECT_TRUE(after.undoOffered) << "Undo not offered after an edit and lines since";
    EXPECT_EQ(Form1->Memo1->Text(), L"Memo1" + logged) << "the menu's Undo did not bring the edit back";
}

// Deleting a selection is an edit of its own, as the edit control's own undo takes it: folded into the typing
// before it, its undo took the whole run back, and what had been typed was lost.
TEST_F(LogReader, UndoBringsBackADeletedSelectionWhateverDeletedIt)
{
    static const struct {
        const char* deletion;
        void (*apply)(HWND memo);
    } kDeletions[] = {
        {"Delete", [](HWND memo) { SendMessageW(memo, WM_KEYDOWN, VK_DELETE, 1); }},
        {"Ctrl+X", [](HWND memo) { SendMessageW(memo, WM_CHAR, 0x18, 1); }},
        {"the menu's Cut", [](HWND memo) { SendMessageW(memo, WM_CUT, 0, 0); }},
        {"the menu's Delete", [](HWND memo) { SendMessageW(memo, WM_CLEAR, 0, 0); }},
    };
    for (const auto& d : kDeletions) {
        SCOPED_TRACE(d.deletion);
        SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        CtrlEnd();
        Type(L"\rabc def");
        const std::wstring typed = Form1->Memo1->Text();
        Press(VK_HOME, VK_SHIFT);
        ASSERT_EQ(Selection(), std::make_pair(DWORD{23}, DWORD{30}));
        d.apply(memo_);
        ASSERT_EQ(Form1->Memo1->Text(), L"Memo1\r\nFind! 12:34:50\r\n");
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(), typed);
    }
}

// The change an undo takes back was found by code unit, so an emoji pasted before another with the same first
// half was found to start between that half and the next; the undo's selection split a character, and the next
// key left halves of characters behind.
TEST_F(LogReader, UndoNeverLeavesTheCaretInsideACharacter)
{
    const std::wstring grinning = L"\xD83D\xDE00", beaming = L"\xD83D\xDE01";
    SetWindowTextW(memo_, (L"x" + grinning).c_str());
    SetFocus(memo_);
    SendMessageW(memo_, EM_SETSEL, 1, 1);
    ASSERT_TRUE(PutOnClipboard(memo_, beaming));
    SendMessageW(memo_, WM_CHAR, 0x16, 1);  // Ctrl+V
    ASSERT_EQ(Form1->Memo1->Text(), L"x" + beaming + grinning);
    SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
    EXPECT_EQ(Form1->Memo1->Text(), L"x" + grinning);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{1}));
    Type(L"a");
    EXPECT_EQ(Form1->Memo1->Text(), L"xa" + grinning);
}

// What the log's own handling throws is shown the way the application shows errors, as in every other window
// procedure, and the log goes on: it once ended the process, the log with it.
TEST_F(LogReader, WhatTheLogsOwnHandlingThrowsIsShownAndTheLogGoesOn)
{
    SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
    SetFocus(memo_);
    SendMessageW(memo_, EM_SETSEL, 0, -1);
    Form1->Memo1->UseTextReader(
        [](HLOCAL, std::size_t, std::size_t) -> std::optional<std::wstring> { throw std::bad_alloc(); });
    MessageBoxWatcher watcher;
    SendMessageW(memo_, WM_KEYDOWN, VK_DELETE, 1);
    const MessageBoxWatcher::Seen box = watcher.Result();
    Form1->Memo1->UseTextReader(&vcl::ReadEditText);
    EXPECT_TRUE(box.shown) << "nothing was shown";
    EXPECT_EQ(box.text, L"std::bad_alloc");
    EXPECT_TRUE(IsWindow(memo_));
    EXPECT_EQ(Form1->Memo1->Text(), L"Memo1\r\nFind! 12:34:50");
    Form1->Memo1->AppendLine(L"Find! 12:34:51");
    EXPECT_EQ(Form1->Memo1->Text(), L"Memo1\r\nFind! 12:34:50\r\nFind! 12:34:51");
}

// The arrow keys of Wine's control step by code unit; another program may set any selection. The caret and both
// ends of a selection move on past the character they fell into, the way they were going, and a key typed then
// leaves every character whole; Backspace and Delete take a character whole, which Wine's control takes half of.
TEST_F(LogReader, TheCaretNeverRestsInsideACharacterAndKeysTakeCharactersWhole)
{
    // A character outside the BMP at 8 and 9, after é.
    const std::wstring text = L"Memo1\r\n\xE9\xD83D\xDE00\xFC";
    static const struct {
        const char* how;
        DWORD anchor, caret;  // before
        void (*move)(LogReader& reader);
        std::pair<DWORD, DWORD> selection;  // after, ordered
        const wchar_t* typed;               // the text after "x" is typed
    } kMoves[] = {
        {"Left twice from the end",
         11,
         11,
         [](LogReader& r) { r.Arrow(VK_LEFT), r.Arrow(VK_LEFT); },
         {8, 8},
         L"Memo1\r\n\xE9x\xD83D\xDE00\xFC"},
        {"Right from before it",
         8,
         8,
         [](LogReader& r) { r.Arrow(VK_RIGHT); },
         {10, 10},
         L"Memo1\r\n\xE9\xD83D\xDE00x\xFC"},
        {"Shift+Right from before it",
         8,
         8,
         [](LogReader& r) { r.Arrow(VK_RIGHT, VK_SHIFT); },
         {8, 10},
         L"Memo1\r\n\xE9x\xFC"},
        {"Shift+Left from after it",
         10,
         10,
         [](LogReader& r) { r.Arrow(VK_LEFT, VK_SHIFT); },
         {8, 10},
         L"Memo1\r\n\xE9x\xFC"},
        {"another program's caret into it, from the end",
         11,
         11,
         [](LogReader& r) { SendFromAnotherThread(r.Memo(), EM_SETSEL, 9, 9); },
         {8, 8},
         L"Memo1\r\n\xE9x\xD83D\xDE00\xFC"},
        {"another program's selection ending in it",
         0,
         0,
         [](LogReader& r) { SendFromAnotherThread(r.Memo(), EM_SETSEL, 7, 9); },
         {7, 10},
         L"Memo1\r\nx\xFC"},
        {"another program's caret into a line break",
         11,
         11,
         [](LogReader& r) { SendFromAnotherThread(r.Memo(), EM_SETSEL, 6, 6); },
         {5, 5},
         L"Memo1x\r\n\xE9\xD83D\xDE00\xFC"},
        {"Backspace after it", 10, 10, [](LogReader& r) { r.Arrow(VK_BACK, 0, L'\b'); }, {8, 8}, L"Memo1\r\n\xE9x\xFC"},
        {"Delete before it", 8, 8, [](LogReader& r) { r.Arrow(VK_DELETE); }, {8, 8}, L"Memo1\r\n\xE9x\xFC"},
    };
    for (const auto& m : kMoves) {
        SCOPED_TRACE(m.how);
        SetWindowTextW(memo_, text.c_str());
        SetFocus(memo_);
        SendMessageW(memo_, EM_SETSEL, m.anchor, m.caret);
        m.move(*this);
        EXPECT_EQ(Selection(), m.selection);
        Type(L"x");
        EXPECT_EQ(Form1->Memo1->Text(), m.typed);
    }
    // What Backspace took whole comes back whole.
    SetWindowTextW(memo_, text.c_str());
    SendMessageW(memo_, EM_SETSEL, 10, 10);
    Press(VK_BACK, 0, L'\b');
    SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
    EXPECT_EQ(Form1->Memo1->Text(), text);
}

// The log's own reading and writing of the control go to the control's procedure, never through the log's window
// procedure, which takes what passes through it for another program's message: a line that went into a hidden log
// read the text as the caret passed the end, which was then recorded as where the last message left the selection,
// and another program's caret set into a line break from before it went back instead of on.
TEST_F(LogReader, AnotherProgramsCaretGoesOnPastALineBreakAfterALineWentInWhileHidden)
{
    SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
    SetFocus(memo_);
    CtrlEnd();
    Type(L"\rnote");
    SendMessageW(memo_, EM_SETSEL, 3, 3);
    Form1->SetVisible(false);
    Form1->Memo1->AppendLine(L"Find! 12:34:51");
    // Nothing asked of the log in between: the test's own questions pass through the log's window procedure too.
    SendFromAnotherThread(memo_, EM_SETSEL, 6, 6);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{7}, DWORD{7}));
    Form1->SetVisible(true);
}

// Ctrl+Backspace deletes the word before the caret, as text boxes do today: Windows' plain control types a box
// for it, and Wine's does nothing. A run of them is one edit, and one undo brings every word back.
TEST_F(LogReader, CtrlBackspaceDeletesTheWordBeforeTheCaret)
{
    static const struct {
        const char* how;
        wchar_t typed;  // with Ctrl and Backspace held
    } kKeyboards[] = {
        {"as Windows' keyboard layouts type it", 0x7F},
        {"as Wine's keyboard types it", L'\b'},
    };
    for (const auto& k : kKeyboards) {
        SCOPED_TRACE(k.how);
        SetWindowTextW(memo_, L"Memo1\r\nab cd  ef");
        SetFocus(memo_);
        CtrlEnd();
        Press(VK_BACK, VK_CONTROL, k.typed);
        EXPECT_EQ(Form1->Memo1->Text(), L"Memo1\r\nab cd  ");
        Press(VK_BACK, VK_CONTROL, k.typed);
        EXPECT_EQ(Form1->Memo1->Text(), L"Memo1\r\nab ");
        Press(VK_BACK, VK_CONTROL, k.typed);
        Press(VK_BACK, VK_CONTROL, k.typed);
        EXPECT_EQ(Form1->Memo1->Text(), L"Memo1") << "at a line's start, the break before it goes";
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(), L"Memo1\r\nab cd  ef");
        EXPECT_EQ(Selection(), std::make_pair(DWORD{5}, DWORD{16}));
    }
}

// Ctrl+Backspace deletes back to where Ctrl+Left goes in the same log, so the two keys never disagree: it took back
// to the last space, where Ctrl+Left stops wherever a line may break (Wine's control) or at punctuation (today's
// Windows). From the end of each line, word by word to its start and then over the break before it.
TEST_F(LogReader, CtrlBackspaceDeletesBackToWhereCtrlLeftGoes)
{
    static const wchar_t* const kLines[] = {
        L"Find! 12:34:56", L"Memo1",      L"well-known",         L"path/to/file",
        L"e-mail: x@y.z",  L"ab  cd\tef", L"\x65E5\x672C\x8A9E", L"x \xD83D\xDE00\xD83D\xDE01",
    };
    for (const wchar_t* line : kLines) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(line)));
        const std::wstring text = L"Memo1\r\nFind! 12:34:50\r\n" + std::wstring(line);
        SetFocus(memo_);
        for (DWORD caret = static_cast<DWORD>(text.size()); caret > 22;) {
            SetWindowTextW(memo_, text.c_str());
            SendMessageW(memo_, EM_SETSEL, caret, caret);
            Press(VK_LEFT, VK_CONTROL);
            const DWORD left = Selection().first;
            ASSERT_LT(left, caret) << "Ctrl+Left did not move from " << caret;
            SetWindowTextW(memo_, text.c_str());
            SendMessageW(memo_, EM_SETSEL, caret, caret);
            Press(VK_BACK, VK_CONTROL, 0x7F);
            EXPECT_EQ(Form1->Memo1->Text(), text.substr(0, left) + text.substr(caret))
                << "Ctrl+Left went from " << caret << " to " << left;
            caret = left;
        }
    }
}

// Another program's replacement sent as one that "cannot be undone" is no edit of the person's: one Ctrl+Z took it
// back with the person's note. The note stays the person's to take back, unless the replacement reached into it or
// touched it at either end: one that touched it was left on the line of the watch before the note.
TEST_F(LogReader, AReplacementSentAsNotUndoableIsNeverTakenBack)
{
    static const struct {
        const char* replacement;
        bool undoable;
        DWORD start, stop;  // the selection it replaces, from the end
        const wchar_t* undone;
    } kReplacements[] = {
        {"at the note's end, not undoable", false, 0, 0, L"Memo1\r\nFind! 12:34:50\r\nmynoteEXT"},
        {"at the note's end, undoable", true, 0, 0, L"Memo1\r\nFind! 12:34:50"},
        {"at the note's start, not undoable", false, 8, 8, L"Memo1\r\nFind! 12:34:50EXT\r\nmynote"},
        {"before the note, not undoable", false, 27, 27, L"MeEXTmo1\r\nFind! 12:34:50"},
        {"into the note, not undoable", false, 3, 1, L"Memo1\r\nFind! 12:34:50\r\nmynEXTe"},
    };
    for (const auto& r : kReplacements) {
        SCOPED_TRACE(r.replacement);
        SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        CtrlEnd();
        Type(L"\rmynote");
        const DWORD end = GetWindowTextLengthW(memo_);
        SendMessageW(memo_, EM_SETSEL, end - r.start, end - r.stop);
        ASSERT_TRUE(SendFromAnotherThread(memo_, EM_REPLACESEL, r.undoable, reinterpret_cast<LPARAM>(L"EXT")));
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(), r.undone);
    }
}

// Another program may set the log a limit, which EM_REPLACESEL honours silently: the program's lines went in as far
// as it let them, the third cut to "Find! " for good and every later one lost, and the model, seeing a length it did
// not expect, forgot the person's edit. Lines go in whole whatever the limit, which still stands for the person's
// typing, and the edit stays the person's to take back.
TEST_F(LogReader, AnotherProgramsLimitNeitherCutsALineNorTakesThePersonsUndo)
{
    static const struct {
        const char* limit;
        int beyondLength;
    } kLimits[] = {
        {"a few dozen above the length", 40},
        {"below the length", -5},
    };
    for (const auto& l : kLimits) {
        SCOPED_TRACE(l.limit);
        SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        CtrlEnd();
        Type(L"\rnote");
        const std::wstring noted = Form1->Memo1->Text();
        const DWORD limit = static_cast<DWORD>(static_cast<int>(noted.size()) + l.beyondLength);
        ASSERT_TRUE(SendFromAnotherThread(memo_, EM_SETLIMITTEXT, limit, 0));
        for (const wchar_t* line : {L"Find! 12:34:51", L"Find! 12:34:52", L"Find! 12:34:53"})
            Form1->Memo1->AppendLine(line);
        const std::wstring logged = Form1->Memo1->Text();
        EXPECT_EQ(logged, noted + L"\r\nFind! 12:34:51\r\nFind! 12:34:52\r\nFind! 12:34:53");
        EXPECT_EQ(static_cast<DWORD>(SendMessageW(memo_, EM_GETLIMITTEXT, 0, 0)), limit)
            << "the limit was not put back";
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(),
                  L"Memo1\r\nFind! 12:34:50\r\nFind! 12:34:51\r\nFind! 12:34:52\r\nFind! 12:34:53")
            << "the person's edit was not taken back";
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z again puts it back
        CtrlEnd();
        Type(L"x");
        EXPECT_EQ(Form1->Memo1->Text(), logged) << "the limit no longer holds for the person's typing";
    }
    SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
}

// The log relies on the control's modify flag to tell it of every change it did not make or see, which the
// flag's documentation promises only for the user's. A change that passes the log by and clears the flag is
// found where the undo would write: the record is forgotten, and nothing is written.
TEST_F(LogReader, AnUndoWhoseTextChangedUnseenWritesNothing)
{
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof(edit);
    ASSERT_TRUE(GetClassInfoExW(nullptr, L"EDIT", &edit));
    static const struct {
        const char* change;
        DWORD start, stop;  // from the end
        const wchar_t* replacement;
    } kChanges[] = {
        {"the note's letters, as many", 4, 0, L"NOTE"},
        {"before the note, longer, which moves the note on", 27, 25, L"MEMO"},
    };
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.change);
        SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        CtrlEnd();
        Type(L"\rmynote");
        const DWORD end = GetWindowTextLengthW(memo_);
        const auto control = [&](UINT message, WPARAM wParam, LPARAM lParam) {
            return CallWindowProcW(edit.lpfnWndProc, memo_, message, wParam, lParam);
        };
        control(EM_SETSEL, end - c.start, end - c.stop);
        control(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.replacement));
        control(EM_SETMODIFY, FALSE, 0);
        const std::wstring changed = Form1->Memo1->Text();
        // The control kept its own record of the change, and its menu offered an Undo that did nothing.
        EXPECT_FALSE(OpenContextMenu(memo_, {VK_ESCAPE}).undoOffered) << "the menu offers an Undo that does nothing";
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(), changed);
    }
}

// What another program says of the undo record or of the modify flag changes no text. EM_EMPTYUNDOBUFFER was taken
// for a change unseen, which forgot that the last line was the watch's, and a caret at its end stopped following;
// EM_SETMODIFY set the flag the log finds unseen changes by, with the same end. The one forgets the person's edit and
// nothing else, the other nothing, and the flag reads back as set.
TEST_F(LogReader, AnotherProgramsUndoAndModifyMessagesForgetOnlyWhatTheySay)
{
    static const struct {
        const char* message;
        UINT number;
        WPARAM wParam;
        bool undone;  // Ctrl+Z takes the note back afterwards
    } kMessages[] = {
        {"EM_EMPTYUNDOBUFFER", EM_EMPTYUNDOBUFFER, 0, false},
        {"EM_SETMODIFY, set", EM_SETMODIFY, TRUE, true},
        {"EM_SETMODIFY, cleared", EM_SETMODIFY, FALSE, true},
    };
    for (const auto& m : kMessages) {
        SCOPED_TRACE(m.message);
        SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        CtrlEnd();
        ASSERT_TRUE(SendFromAnotherThread(memo_, m.number, m.wParam, 0));
        Form1->Memo1->AppendLine(L"Find! 12:34:51");
        const DWORD end = GetWindowTextLengthW(memo_);
        EXPECT_EQ(Selection(), std::make_pair(end, end)) << "the caret at the end stopped following";

        Type(L"\rnote");
        const std::wstring noted = Form1->Memo1->Text();
        ASSERT_TRUE(SendFromAnotherThread(memo_, m.number, m.wParam, 0));
        if (m.number == EM_SETMODIFY) {
            EXPECT_EQ(SendFromAnotherThread(memo_, EM_GETMODIFY, 0, 0), static_cast<LRESULT>(m.wParam));
        }
        EXPECT_EQ(OpenContextMenu(memo_, {VK_ESCAPE}).undoOffered, m.undone);
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(), m.undone ? L"Memo1\r\nFind! 12:34:50\r\nFind! 12:34:51" : noted);
    }
}

// An input method's composition, cancelled or completed. Where it stands while it is made differs: Wine 8's control
// writes it into the text and deletes it as it is cancelled, and the deletion is seen; Wine 10's, as Windows' plain
// edit control, leaves it to the input method's own window and takes only the result. Either way the person's note
// before it stays theirs to take back, wherever the composition was made, and a composition over a selection replaces
// it as typing does: one undo brings the selection back, and only that.
TEST_F(LogReader, ACompositionIsAnEditOfItsOwnWhetherCancelledOrCompleted)
{
    static const struct {
        const char* composition;
        DWORD back;      // where the caret stands before it begins, counted back from the end of the note
        DWORD selected;  // characters before the caret, selected before it begins
        DWORD how;       // how it ends
        const wchar_t* composed;
        const wchar_t* undone;
    } kCompositions[] = {
        {"cancelled at the caret", 0, 0, CPS_CANCEL, L"Memo1\r\nFind! 12:34:50\r\nnote", L"Memo1\r\nFind! 12:34:50"},
        // Its first step started an edit of its own, which the cancelled composition left empty: Ctrl+Z did nothing,
        // and the note could no longer be taken back.
        {"cancelled at the note's start", 4, 0, CPS_CANCEL, L"Memo1\r\nFind! 12:34:50\r\nnote",
         L"Memo1\r\nFind! 12:34:50"},
        // Taken for an edit at the caret, it carried on the note's typing, and one undo took both back.
        {"completed over the note's end", 0, 2, CPS_COMPLETE, L"Memo1\r\nFind! 12:34:50\r\nnoxy",
         L"Memo1\r\nFind! 12:34:50\r\nnote"},
    };
    for (const auto& c : kCompositions) {
        SCOPED_TRACE(c.composition);
        SetWindowTextW(memo_, L"Memo1\r\nFind! 12:34:50");
        SetFocus(memo_);
        CtrlEnd();
        Type(L"\rnote");
        const DWORD end = GetWindowTextLengthW(memo_);
        SendMessageW(memo_, EM_SETSEL, end - c.back, end - c.back - c.selected);
        const HIMC context = ImmGetContext(memo_);
        ASSERT_TRUE(context);
        ASSERT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(L"xy"), 4, nullptr, 0));
        ASSERT_TRUE(PumpUntil(
            [&] {
                wchar_t composed[8] = {};
                return ImmGetCompositionStringW(context, GCS_COMPSTR, composed, sizeof composed) == 4
                       && std::wstring_view(composed) == L"xy";
            },
            2s))
            << "no composition";
        ImmNotifyIME(context, NI_COMPOSITIONSTR, c.how, 0);
        ImmReleaseContext(memo_, context);
        ASSERT_TRUE(PumpUntil([&] { return Form1->Memo1->Text() == c.composed; }, 2s))
            << testing::PrintToString(Form1->Memo1->Text());
        SendMessageW(memo_, WM_CHAR, 0x1A, 1);  // Ctrl+Z
        EXPECT_EQ(Form1->Memo1->Text(), c.undone);
    }
}

}  // namespace
