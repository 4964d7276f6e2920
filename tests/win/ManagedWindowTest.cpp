// Runs in a Wine world that leaves its windows to a window manager, as a fresh prefix does, with openbox
// managing its display, as some window manager does on every Linux desktop that runs Wine. There what Wine
// asks of a shown window is done by the window manager, and comes back a little later.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/win/HideAndShow.h"
#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

namespace {

class ManagedWindow : public HideAndShowTest {
protected:
    const HideAndShowWorld world_{[this](bool refuse) { refuseIcons_ = refuse; }, [] { PumpFor(500ms); }};
};

TEST_F(ManagedWindow, AWindowComesBackAsItWasHiddenAndRestoreAndMaximiseWorkAfterwards)
{
    ExpectComesBackAsHidden(world_);
}

TEST_F(ManagedWindow, AWindowHiddenWhereNoScreenShowsItComesBackWholeOnTheNearest)
{
    ExpectComesBackOnScreen(world_);
}

}  // namespace
