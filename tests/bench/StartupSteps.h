#pragma once

#include <string>

// The moments of a program's start-up as seen from outside, in milliseconds from just before CreateProcess.
struct StartupSteps {
    double firstWindow = 0;  // its first top-level window is created
    double form = 0;         // the top-level window that holds the controls is created
    double lastControl = 0;  // the last control is created, before that window shows
    double shown = 0;        // that window is shown
    double painted = 0;      // it and every control in it have painted: no update region is left
};

// Starts the program, times its start-up from this process and ends it again.
StartupSteps TimeStartup(const std::wstring& exe);
