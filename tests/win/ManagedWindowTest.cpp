// Runs in a Wine world that leaves its windows to a window manager, as a fresh prefix does, with openbox
// managing its display, as some window manager does on every Linux desktop that runs Wine. There what Wine
// asks of a shown window is done by the window manager, and comes back a little later; where the window stands
// once mapped or restored is the manager's to decide (see HideAndShow.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/win/support/HideAndShow.h"
#include "tests/win/support/MessagePump.h"
#include "tests/win/support/OpenMessageBox.h"

using namespace std::chrono_literals;

namespace {

class ManagedWindow : public HideAndShowTest {
protected:
    // The window manager answers each of Wine's requests within a few tens of milliseconds, even on a busy machine:
    // a step has settled once no message has come for several times that.
    const HideAndShowWorld world_{[this](bool refuse) { refuseIcons_ = refuse; }, [] { PumpUntilQuiet(150ms, 2s); },
                                  true};
};

TEST_F(ManagedWindow, AWindowComesBackAsItWasHiddenAndRestoreAndMaximiseWorkAfterwards)
{
    ExpectComesBackAsHidden(world_);
}

TEST_F(ManagedWindow, AWindowHiddenWhereNoScreenShowsItComesBackWholeOnTheNearest)
{
    ExpectComesBackOnScreen(world_);
}

// Hidden while "Please input a number!" is open, the window comes back with the box in front and the keyboard in
// it, however it is brought back: here the window manager answers each step a little later, and a second choice
// of the icon comes after the first has settled.
TEST_F(ManagedWindow, AnOpenMessageBoxComesForwardWithTheWindow)
{
    static const struct {
        const char* way;
        bool iconRefused;
        std::vector<UINT> iconEvents;
    } kWays[] = {
        {"a press on the icon", false, {WM_LBUTTONDOWN}},
        {"two keyboard choices of the icon in a row", false, {NIN_KEYSELECT, NIN_KEYSELECT}},
        {"the taskbar button, the icon refused", true, {}},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        world_.refuseIcon(way.iconRefused);
        Form1->Edit1->SetText(L"x");
        bool inFront = false;
        const auto hideAndBringBack = [&](HWND box) {
            world_.settle();
            SendMessageW(Form1->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            world_.settle();
            ASSERT_FALSE(Form1->Visible());
            if (way.iconRefused)
                SendMessageW(vcl::Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
            for (const UINT event : way.iconEvents) {
                SendMessageW(Form1->Handle(), WM_TRAYICON, 0, event);
                world_.settle();
            }
            inFront = PumpUntil(
                [&] { return GetForegroundWindow() == box && GetActiveWindow() == box && IsChild(box, GetFocus()); },
                2s);
        };
        const bool opened = WhileMessageBoxOpen([] { Click(Form1->Button1); }, hideAndBringBack);
        ASSERT_TRUE(opened) << "no message box";
        EXPECT_TRUE(inFront) << "the box is not in front with the keyboard";
        EXPECT_TRUE(Form1->Visible());
        world_.settle();
    }
}

}  // namespace
