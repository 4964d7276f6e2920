#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>

#include "tests/win/support/MainWindowFixture.h"

// The main window, its icon calls passed on to the real shell, which is made to refuse new icons while
// `refuseIcons_` holds.
class HideAndShowTest : public MainWindowTest {
protected:
    void SetUp() override;

    bool refuseIcons_ = false;
};

// What a world of windows gives the tests that hide the main window and bring it back.
struct HideAndShowWorld {
    // Whether the shell is to refuse the icon, so that hiding minimises to the taskbar button.
    std::function<void(bool refuse)> refuseIcon;
    // Waits until the display has done what was asked of it.
    std::function<void()> settle;
    // A window manager decides where a window it maps or restores stands: the tests then hold the program to the
    // places it asks for, and the window to where a person must find it (see HideAndShow.cpp).
    bool windowManagerPlaces = false;
};

// Hides the main window, normal and maximised, behind the icon or (the icon refused) to its taskbar button,
// and brings it back the same way: it comes back as it was hidden, in one step, and Restore and Maximise
// work after it.
void ExpectComesBackAsHidden(const HideAndShowWorld& world);

// Hides the main window and moves it, while hidden, where a monitor taken away would leave it, and to places
// on the screen: it comes back whole on the screen from the first, exactly where it was at the others.
void ExpectComesBackOnScreen(const HideAndShowWorld& world);
