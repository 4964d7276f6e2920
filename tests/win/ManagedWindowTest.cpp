// Runs in a Wine world that leaves its windows to a window manager, as a fresh prefix does, on a display
// that has none. There Wine keeps a window's maximised state on its X window: it writes the state itself
// while the window is unmapped, and once the window is mapped it only asks the window manager to change it.
// With no window manager to answer, a window mapped while maximised keeps that state on its X window for
// good, and Wine takes the stale state back after the next Restore.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/win/MainWindowFixture.h"
#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

namespace {

bool refuseIcon = false;

BOOL WINAPI Shell(DWORD message, PNOTIFYICONDATAW data)
{
    if (message == NIM_ADD && refuseIcon)
        return FALSE;
    return tray::SystemNotifyIcon(message, data);
}

class ManagedWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Form1->NotifyIconShell = &Shell;
    }

    static void SystemCommand(HWND window, WPARAM command)
    {
        SendMessageW(window, WM_SYSCOMMAND, command, 0);
        // What Wine reads back from the X server comes as events of its own, a little later.
        PumpFor(500ms);
    }
    static bool Maximised(HWND window) { return IsZoomed(window) || (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE); }
};

TEST_F(ManagedWindow, AWindowComesBackAsItWasHiddenAndRestoreAndMaximiseWorkAfterwards)
{
    static const struct {
        const char* way;
        bool maximised;
        bool iconRefused;
    } kCases[] = {
        {"normal, back from the icon", false, false},
        {"maximised, back from the icon", true, false},
        {"normal, icon refused, back from the taskbar button", false, true},
        {"maximised, icon refused, back from the taskbar button", true, true},
    };
    const HWND window = Form1->Handle();
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpFor(500ms);
    RECT normal;
    GetWindowRect(window, &normal);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.way);
        refuseIcon = c.iconRefused;
        if (c.maximised)
            SystemCommand(window, SC_MAXIMIZE);
        ASSERT_EQ(IsZoomed(window) != FALSE, c.maximised);
        RECT hidden;
        GetWindowRect(window, &hidden);

        SystemCommand(window, SC_MINIMIZE);
        ASSERT_FALSE(Form1->Visible());
        if (c.iconRefused)
            SystemCommand(vcl::Application->Handle(), SC_RESTORE);
        else {
            SendMessageW(window, WM_TRAYICON, 0, WM_LBUTTONDOWN);
            PumpFor(500ms);
        }
        ASSERT_TRUE(Form1->Visible());
        EXPECT_EQ(IsZoomed(window) != FALSE, c.maximised);
        RECT back;
        GetWindowRect(window, &back);
        EXPECT_TRUE(EqualRect(&back, &hidden)) << "not where and as large as it was";

        if (c.maximised) {
            SystemCommand(window, SC_RESTORE);
            EXPECT_FALSE(Maximised(window)) << "restored, but still marked maximised";
            RECT restored;
            GetWindowRect(window, &restored);
            EXPECT_TRUE(EqualRect(&restored, &normal)) << "not at its earlier normal place and size";
        }
        SystemCommand(window, SC_MAXIMIZE);
        RECT maximised;
        GetWindowRect(window, &maximised);
        EXPECT_TRUE(IsZoomed(window) && maximised.right - maximised.left > normal.right - normal.left)
            << "Maximise does nothing";
        SystemCommand(window, SC_RESTORE);
        EXPECT_FALSE(Maximised(window));
        GetWindowRect(window, &back);
        EXPECT_TRUE(EqualRect(&back, &normal));
    }
}

}  // namespace
