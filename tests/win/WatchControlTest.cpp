#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>

#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/MessageBoxWatcher.h"
#include "tests/win/support/MessagePump.h"
#include "tests/win/support/RunningCopy.h"

using namespace std::chrono_literals;

namespace {

class WatchControl : public MainWindowTest {
protected:
    // Clicks Start and expects a message box with `text`, titled with the program's title, and the watch idle.
    static void ExpectStartRefusedWith(const wchar_t* text)
    {
        MessageBoxWatcher watcher;
        Click(Form1->Button1);
        const MessageBoxWatcher::Seen box = watcher.Result();
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, vcl::Application->Title());
        EXPECT_EQ(Form1->Button1->Caption(), L"Start");
        EXPECT_FALSE(Form1->Timer1->Enabled());
    }
};

// A system with no timer left, which cannot be had on demand.
UINT_PTR WINAPI RefuseTimer(HWND, UINT_PTR, UINT, TIMERPROC)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

TEST_F(WatchControl, StartsWithTheIntervalTypedAndPauses)
{
    static const struct {
        const wchar_t* typed;
        std::uint32_t interval;
    } kAccepted[] = {
        {L"1000", 1000},
        {L" 500", 500},
        {L"$1F4", 500},
        {L"x1F4", 500},
        {L"0x1F4", 500},
        {L"0", 0},
        {L"+20", 20},
        {L"2147483647", 2147483647},
        // Taken as its 32-bit pattern: the longest interval there is.
        {L"-1", 4294967295},
    };
    for (const auto& c : kAccepted) {
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(std::wstring(c.typed)));
        Form1->Edit1->SetText(c.typed);
        MessageBoxWatcher watcher;
        Click(Form1->Button1);
        EXPECT_FALSE(watcher.Result().shown);
        EXPECT_EQ(Form1->Button1->Caption(), L"Pause");
        EXPECT_TRUE(Form1->Timer1->Enabled());
        EXPECT_EQ(Form1->Timer1->Interval(), c.interval);

        Click(Form1->Button1);
        EXPECT_EQ(Form1->Button1->Caption(), L"Start");
        EXPECT_FALSE(Form1->Timer1->Enabled());
    }
}

TEST_F(WatchControl, RejectsAnIntervalThatIsNotOneNumberAndChangesNothing)
{
    static const wchar_t* const kRejected[] = {
        L"",
        L"   ",
        L"500 ",
        L"5 00",
        L"1e3",
        L"10.5",
        L"2147483648",
        L"+",
        L"-",
        L"$",
        L"0x",
        L"abc",
        L"99999999999999999999999999",
        L"\u0661\u0662\u0663" /* Arabic-Indic digits */,
        L"\uFF11\uFF12" /* fullwidth */,
        L"500ms",
        L"\t500",
    };
    Form1->Edit1->SetText(L"250");
    Click(Form1->Button1);
    Click(Form1->Button1);
    ASSERT_EQ(Form1->Timer1->Interval(), 250u);

    for (const wchar_t* typed : kRejected) {
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(std::wstring(typed)));
        Form1->Edit1->SetText(typed);
        ExpectStartRefusedWith(L"Please input a number!");
        EXPECT_EQ(Form1->Timer1->Interval(), 250u) << "the interval was touched";
        EXPECT_EQ(Form1->Edit1->Text(), typed) << "the typed text was changed";
    }
    EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Memo1"});
}

TEST_F(WatchControl, ReadsTheIntervalAgainOnEveryStart)
{
    Click(Form1->Button1);
    Form1->Edit1->SetText(L"70");
    EXPECT_EQ(Form1->Timer1->Interval(), 1000u) << "editing while watching must not change the running interval";
    Click(Form1->Button1);
    Click(Form1->Button1);
    EXPECT_EQ(Form1->Timer1->Interval(), 70u);
}

TEST_F(WatchControl, TicksWhileWatchingAndStopsOnPause)
{
    ASSERT_TRUE(WatchForTicks(L"30", 3));
    EXPECT_EQ(Form1->Button1->Caption(), L"Start");
    const int ticksAtPause = ticks_;
    PumpFor(300ms);
    EXPECT_EQ(ticks_, ticksAtPause);
}

TEST_F(WatchControl, AZeroIntervalWatchesButNeverTicks)
{
    StartWatching(L"0");
    EXPECT_EQ(Form1->Button1->Caption(), L"Pause");
    PumpFor(500ms);
    EXPECT_EQ(ticks_, 0);
}

TEST_F(WatchControl, ATimerTheSystemRefusesIsReportedAndTheWatchStaysIdle)
{
    Form1->Timer1->UseSetTimer(RefuseTimer);
    ExpectStartRefusedWith(L"Not enough timers available");
}

class WatchWithNotepadRunning : public MainWindowTest {
protected:
    // A copy of a test program under the watched name stands in for the real one.
    RunningCopy notepad_{L"Notepad.exe"};
};

TEST_F(WatchWithNotepadRunning, LogsOneTimedLinePerTick)
{
    ASSERT_TRUE(WatchForTicks(L"40", 4));

    const std::vector<std::wstring> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u + ticks_);
    EXPECT_EQ(lines.front(), L"Memo1");
    const std::wregex found(L"Find! ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], found)) << "line " << i;
}

// Takes a tick of Timer1 from the queue as the system made it, without delivering it; false when none came.
bool TakeTick(MSG& tick)
{
    const DWORD deadline = GetTickCount() + 5000;
    while (static_cast<LONG>(deadline - GetTickCount()) > 0) {
        while (PeekMessageW(&tick, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            wchar_t className[32] = L"";
            GetClassNameW(tick.hwnd, className, std::size(className));
            if (std::wstring(className) == L"VantrelTimer")
                return true;
            DispatchMessageW(&tick);
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_TIMER, MWMO_INPUTAVAILABLE);
    }
    return false;
}

// KillTimer "does not remove WM_TIMER messages already posted to the message queue": a tick made before Pause, or
// before Start again at another interval, must add no line. Wine drops such a tick with its timer, where Windows
// delivers it; so a real tick is taken from the queue before the change and delivered after it.
TEST_F(WatchWithNotepadRunning, ATickMadeBeforePauseOrAnotherIntervalAddsNoLine)
{
    static const struct {
        const char* change;
        void (*make)();
        bool logs;
    } kChanges[] = {
        {"nothing: the watch goes on", [] {}, true},
        {"Pause", [] { Click(Form1->Button1); }, false},
        {"Pause, then Start at another interval",
         [] {
             Click(Form1->Button1);
             Form1->Edit1->SetText(L"20");
             Click(Form1->Button1);
         },
         false},
    };
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.change);
        Form1->Edit1->SetText(L"10");
        if (Form1->Button1->Caption() == L"Start")
            Click(Form1->Button1);
        MSG tick;
        ASSERT_TRUE(TakeTick(tick)) << "Timer1 did not tick";
        c.make();
        const std::size_t before = LogLines().size();
        DispatchMessageW(&tick);
        EXPECT_EQ(LogLines().size(), before + (c.logs ? 1 : 0));
    }
}

TEST_F(WatchWithNotepadRunning, TwoWatchedProcessesStillGiveOneLinePerTick)
{
    RunningCopy second{L"NOTEPAD.EXE"};
    ASSERT_TRUE(WatchForTicks(L"40", 2));
    EXPECT_EQ(LogLines().size(), 1u + ticks_);
}

TEST_F(WatchWithNotepadRunning, ALineNeverJoinsTextTheUserTyped)
{
    const int end = GetWindowTextLengthW(Form1->Memo1->Handle());
    SendMessageW(Form1->Memo1->Handle(), EM_SETSEL, end, end);
    SendMessageW(Form1->Memo1->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nmy own note"));
    ASSERT_TRUE(WatchForTicks(L"40", 1));

    const std::vector<std::wstring> lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"Memo1");
    EXPECT_EQ(lines[1], L"my own note");
    EXPECT_EQ(lines[2].substr(0, 6), L"Find! ");
}

TEST_F(WatchWithNotepadRunning, TheTimeFollowsTheUsersTimeSeparator)
{
    static const struct {
        const wchar_t* timeFormat;
        const wchar_t* pattern;
    } kCases[] = {
        {L"HH.mm.ss", L"Find! [0-9]{2}\\.[0-9]{2}\\.[0-9]{2}"},
        {L"HHmmss", L"Find! [0-9]{6}"},
        {L"HH' h 'mm' m 'ss", L"Find! [0-9]{2} h [0-9]{2} h [0-9]{2}"},
        {L"h:mm:ss tt", L"Find! [0-9]{2}:[0-9]{2}:[0-9]{2}"},
    };
    // Changed the way the settings dialog changes it, so the system's own cache of the settings follows, and
    // announced to every window as the dialog announces it.
    const auto setTimeFormat = [](const wchar_t* format) {
        const BOOL set = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format);
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                            5000, nullptr);
        return set;
    };
    wchar_t saved[80];
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved, std::size(saved)), 0);
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "time format " << testing::PrintToString(std::wstring(c.timeFormat)));
        ASSERT_TRUE(setTimeFormat(c.timeFormat));
        const std::size_t before = LogLines().size();
        Form1->Timer1Timer(Form1->Timer1);
        ASSERT_EQ(LogLines().size(), before + 1);
        const std::wstring line = LogLines().back();
        EXPECT_TRUE(std::regex_match(line, std::wregex(c.pattern))) << std::string(line.begin(), line.end());
    }
    setTimeFormat(saved);
}

TEST_F(WatchControl, ATickWithNothingRunningLogsNothing)
{
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Memo1"});
}

// The log has no scroll bars: unless it follows its end, new lines arrive out of sight.
TEST_F(WatchControl, TheNewestLineStaysInView)
{
    const HWND memo = Form1->Memo1->Handle();
    for (int i = 0; i < 40; ++i)
        Form1->Memo1->AppendLine(L"Find! 12:34:" + std::to_wstring(10 + i));
    RECT text;
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    const LRESULT lastLineStart = SendMessageW(memo, EM_LINEINDEX, SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1, 0);
    const LRESULT corner = SendMessageW(memo, EM_POSFROMCHAR, lastLineStart, 0);
    const int top = static_cast<short>(HIWORD(corner));
    EXPECT_GT(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the log did not scroll";
    EXPECT_GE(top, text.top);
    EXPECT_LT(top, text.bottom) << "the last line is below the visible part";
}

// The edit control's default limit (about 30,000 characters) cuts appends silently, even inside a line.
TEST_F(WatchControl, ALongLogKeepsEveryLine)
{
    constexpr int kLines = 3000;
    for (int i = 0; i < kLines; ++i)
        Form1->Memo1->AppendLine(L"Find! 12:34:" + std::to_wstring(10000 + i));
    const std::vector<std::wstring> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u + kLines);
    EXPECT_GT(Form1->Memo1->Text().size(), 40000u);
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(lines[1 + i], L"Find! 12:34:" + std::to_wstring(10000 + i));
}

}  // namespace
