#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/win/HideAndShow.h"
#include "tests/win/MainWindowFixture.h"
#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

namespace {

// What reached the shell, and whether it refuses new icons.
struct RecordedShell {
    std::vector<std::pair<DWORD, NOTIFYICONDATAW>> calls;
    bool refuseAdd = false;
};
RecordedShell* shell = nullptr;

BOOL WINAPI RecordingShell(DWORD message, PNOTIFYICONDATAW data)
{
    shell->calls.emplace_back(message, *data);
    return message == NIM_ADD && shell->refuseAdd ? FALSE : TRUE;
}

class Tray : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        shell = &recorded_;
        Form1->NotifyIconShell = &RecordingShell;
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        shell = nullptr;
    }

    static void SystemCommand(HWND window, WPARAM command) { SendMessageW(window, WM_SYSCOMMAND, command, 0); }
    static void Minimise() { SystemCommand(Form1->Handle(), SC_MINIMIZE); }
    static void IconEvent(UINT mouseMessage) { SendMessageW(Form1->Handle(), WM_TRAYICON, 0, mouseMessage); }
    static bool TaskbarButtonShown() { return IsWindowVisible(vcl::Application->Handle()) != FALSE; }

    // The record exactly as the shell must see it: these fields, the tip followed by zeros, nothing else.
    static void ExpectRecord(const NOTIFYICONDATAW& seen, HICON icon) { ExpectRecord(seen, icon, Form1->Handle()); }
    static void ExpectRecord(const NOTIFYICONDATAW& seen, HICON icon, HWND window)
    {
        NOTIFYICONDATAW expected;
        std::memset(&expected, 0, sizeof expected);
        expected.cbSize = sizeof(NOTIFYICONDATAW);
        expected.hWnd = window;
        expected.uID = 0;
        expected.uFlags = 7;
        expected.uCallbackMessage = 0x0464;
        expected.hIcon = icon;
        std::memcpy(expected.szTip, L"Ko test", sizeof L"Ko test");
        EXPECT_EQ(seen.cbSize, expected.cbSize);
        EXPECT_EQ(seen.uFlags, expected.uFlags);
        EXPECT_EQ(seen.uCallbackMessage, expected.uCallbackMessage);
        EXPECT_EQ(seen.hIcon, icon);
        EXPECT_STREQ(seen.szTip, L"Ko test");
        EXPECT_EQ(std::memcmp(&seen, &expected, sizeof expected), 0) << "a field outside the table is filled";
    }

    RecordedShell recorded_;
};

TEST_F(Tray, MinimisingHidesTheWindowBehindTheIcon)
{
    Minimise();
    ASSERT_EQ(recorded_.calls.size(), 1u);
    EXPECT_EQ(recorded_.calls[0].first, static_cast<DWORD>(NIM_ADD));
    ExpectRecord(recorded_.calls[0].second, vcl::Application->Icon());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(IsIconic(Form1->Handle())) << "the window is hidden, not minimised";
    EXPECT_FALSE(TaskbarButtonShown());
}

TEST_F(Tray, ALeftPressOnTheIconBringsTheWindowBackWhereItWasAndRemovesTheIcon)
{
    SetWindowPos(Form1->Handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT before;
    GetWindowRect(Form1->Handle(), &before);
    Minimise();
    IconEvent(WM_LBUTTONDOWN);

    ASSERT_EQ(recorded_.calls.size(), 2u);
    EXPECT_EQ(recorded_.calls[1].first, static_cast<DWORD>(NIM_DELETE));
    ExpectRecord(recorded_.calls[1].second, Form1->Icon());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(TaskbarButtonShown());
    RECT after;
    GetWindowRect(Form1->Handle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(PumpUntil([] { return GetForegroundWindow() == Form1->Handle(); }, 2s)) << "not in front";
}

TEST_F(Tray, EveryOtherMouseEventOnTheIconIsIgnored)
{
    Minimise();
    for (UINT event : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MBUTTONDOWN, WM_CONTEXTMENU}) {
        SCOPED_TRACE(event);
        IconEvent(event);
        EXPECT_FALSE(Form1->Visible());
    }
    EXPECT_EQ(recorded_.calls.size(), 1u);
    // A double click restores on its first press.
    IconEvent(WM_LBUTTONDOWN);
    IconEvent(WM_LBUTTONUP);
    IconEvent(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(recorded_.calls.size(), 2u);
}

TEST_F(Tray, TheWatchGoesOnWhileHidden)
{
    StartWatching(L"30");
    Minimise();
    const int ticksWhenHidden = ticks_;
    EXPECT_TRUE(PumpUntil([&] { return ticks_ >= ticksWhenHidden + 3; }, 5s));
}

// Without an icon, a hidden window could not be reached again: the program minimises the ordinary way.
TEST_F(Tray, WhenTheShellRefusesTheIconTheProgramMinimisesToItsTaskbarButton)
{
    recorded_.refuseAdd = true;
    Minimise();
    EXPECT_TRUE(IsIconic(vcl::Application->Handle()));
    EXPECT_TRUE(TaskbarButtonShown());
    EXPECT_FALSE(Form1->Visible());

    SystemCommand(vcl::Application->Handle(), SC_RESTORE);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(IsIconic(vcl::Application->Handle()));
}

TEST_F(Tray, MinimisingTheApplicationsWindowMinimisesWithoutAnIcon)
{
    SystemCommand(vcl::Application->Handle(), SC_MINIMIZE);
    EXPECT_TRUE(recorded_.calls.empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(IsIconic(vcl::Application->Handle()));
    EXPECT_TRUE(TaskbarButtonShown());
}

TEST_F(Tray, ARestartedShellGetsTheIconAgainOnlyWhileHidden)
{
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    SendMessageW(Form1->Handle(), taskbarCreated, 0, 0);
    EXPECT_TRUE(recorded_.calls.empty()) << "shown: there is no icon to restore";

    Minimise();
    SendMessageW(Form1->Handle(), taskbarCreated, 0, 0);
    ASSERT_EQ(recorded_.calls.size(), 2u);
    EXPECT_EQ(recorded_.calls[1].first, static_cast<DWORD>(NIM_ADD));
    ExpectRecord(recorded_.calls[1].second, vcl::Application->Icon());
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(Tray, EndingWhileHiddenLeavesNoIconBehind)
{
    static const struct {
        const char* how;
        UINT message;
        WPARAM wParam;
    } kEnds[] = {
        {"the session ends", WM_ENDSESSION, TRUE},
        {"closed from outside", WM_CLOSE, 0},
    };
    for (const auto& end : kEnds) {
        SCOPED_TRACE(end.how);
        recorded_.calls.clear();
        Minimise();
        const HWND window = Form1->Handle();
        SendMessageW(window, end.message, end.wParam, 0);
        ASSERT_EQ(recorded_.calls.size(), 2u);
        EXPECT_EQ(recorded_.calls[1].first, static_cast<DWORD>(NIM_DELETE));
        ExpectRecord(recorded_.calls[1].second, Form1->Icon(), window);
    }
    EXPECT_EQ(Form1->Handle(), nullptr) << "closing ends the window";
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "closing ends the program";
}

// Through either way back the window is as it was hidden; after that one Restore gives its earlier normal
// place, and Maximise works again.
TEST_F(Tray, TheWindowComesBackAsItWasHiddenMaximisedOrNot)
{
    ExpectComesBackAsHidden(
        {[this](bool refuse) { recorded_.refuseAdd = refuse; }, [] { vcl::Application->ProcessMessages(); }});
}

TEST_F(Tray, OtherSystemCommandsKeepTheirSystemBehaviour)
{
    SystemCommand(Form1->Handle(), SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(Form1->Handle()));
    SystemCommand(Form1->Handle(), SC_RESTORE);
    EXPECT_FALSE(IsZoomed(Form1->Handle()));
    EXPECT_TRUE(Form1->Visible());
    SystemCommand(Form1->Handle(), SC_CLOSE);
    EXPECT_EQ(Form1->Handle(), nullptr);
    EXPECT_TRUE(recorded_.calls.size() <= 1u) << "only the deletion on the way out reaches the shell";
}

}  // namespace
