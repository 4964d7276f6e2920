#pragma once

#include <windows.h>

#include <array>

// The program's windows that show its icons: the main window and the application's window, which carries the
// taskbar button.
struct WindowWithIcons {
    const char* name;
    HWND window;
};
std::array<WindowWithIcons, 2> WindowsWithIcons();

// The icon `window` shows as `which` (ICON_SMALL or ICON_BIG).
HICON WindowIcon(HWND window, WPARAM which);

// The icon is square, `side` pixels wide and high, and shows the program's picture drawn at that size.
void ExpectSquareIcon(HICON icon, int side);

// The square sizes the main window's icons are drawn at, and the one the notification area is handed.
struct IconSizesHandedOver {
    int smallIcon, bigIcon, notificationArea;
};

// Both windows show icons of these sizes; minimising the main window hands the shell an icon of its size.
void ExpectIconsHandedOver(const IconSizesHandedOver& expected);
