#pragma once

#include <windows.h>

#include <vector>

// While it lives, `window` and every window inside it answer WM_PRINT as Windows documents and does, and Wine does
// not: PRF_CHILDREN draws each child whose style is visible at its place, with the same flags, clipped to it, and
// PRF_NONCLIENT a child's frame as the system draws it on the screen (the edit control's client edge, the one frame
// the main window's controls have). Wine's default procedure draws the background and the client area alone. A
// top-level window's own frame is left undrawn: the pictures taken of it are of its client area.
//
// Each window is drawn into a picture of its own whose corner is the device's: Wine's controls clip their drawing
// to their client area taken as device coordinates, which a child placed by moving the origin would break.
class PrintedAsOnWindows {
public:
    explicit PrintedAsOnWindows(HWND window);
    ~PrintedAsOnWindows();
    PrintedAsOnWindows(const PrintedAsOnWindows&) = delete;
    PrintedAsOnWindows& operator=(const PrintedAsOnWindows&) = delete;

private:
    static BOOL CALLBACK Add(HWND window, LPARAM self);
    static LRESULT CALLBACK Print(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);

    std::vector<HWND> windows_;
};
