#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "tests/MainWindowPlaces.h"
#include "vcl/Application.h"

// Where a control stands within its parent's client area.
RECT PlaceInParent(HWND control);

// Every column of ink that the label's text has when drawn unclipped, the label shows: none lies past its
// edges, where the label would clip it.
void ExpectWholeInk(HWND label);

using LaidOut = MainWindowPlaces;

// The window's client area, every control's parent and place, the labels beside the interval box with their
// whole captions, and Tahoma of the expected height on every control.
void ExpectLaidOut(TForm1& form, const LaidOut& expected);

// The real main window, built from the program's own layout, shown and with its messages flowing.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks the button the way the system does, so what the handler throws meets the real dispatcher.
    static void Click(vcl::TButton* button);
    static std::vector<std::wstring> LogLines();
    // Types `interval`, counts Timer1's ticks from now on (on top of what its handler does) and presses Start.
    void StartWatching(const wchar_t* interval);
    // Watches until Timer1 has ticked `ticks` times, then presses Pause; false when the ticks did not come.
    bool WatchForTicks(const wchar_t* interval, int ticks);
    // Ends the program as wWinMain does once its loop has returned: the application goes, and its forms with it.
    void EndApplication();

    int ticks_ = 0;

private:
    std::unique_ptr<vcl::TApplication> application_;
};
