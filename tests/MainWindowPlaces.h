#pragma once

#include <windows.h>

// Where the main window's layout puts everything at one scale, in pixels of that scale. The buttons, frame and
// log stand in the window's client area; the interval box and the labels in the frame. A label is as wide as
// its text, so only its corner is fixed.
struct MainWindowPlaces {
    SIZE client;
    RECT button, groupBox, edit, memo;
    POINT label2, label1;
    int fontHeight;
};

// The layout's own figures, at 96 dpi. They repeat app/Unit1.layout on purpose: a test that read them from the
// layout would pass whatever the layout said.
inline constexpr MainWindowPlaces kMainWindowAt96{
    .client = {.cx = 339, .cy = 206},
    .button = {.left = 234, .top = 8, .right = 234 + 97, .bottom = 8 + 73},
    .groupBox = {.left = 8, .top = 8, .right = 8 + 220, .bottom = 8 + 73},
    .edit = {.left = 85, .top = 26, .right = 85 + 65, .bottom = 26 + 21},
    .memo = {.left = 8, .top = 87, .right = 8 + 323, .bottom = 87 + 111},
    .label2 = {.x = 19, .y = 29},
    .label1 = {.x = 156, .y = 29},
    .fontHeight = -11,
};
