#pragma once

#include <windows.h>

#include <vector>

// While it lives, every control inside `window` answers WM_PRINT as Windows draws it, in two ways Wine does not. With
// PRF_NONCLIENT the control draws its frame as the system draws it on the screen (the edit control's client edge,
// the one frame the main window's controls have) and its client area within it: Wine's default procedure draws the
// client area alone, at the frame's corner. And it draws where the device context's origin was moved to: Wine's
// static and group box controls clip their drawing to their client area taken as device coordinates, so that,
// drawn at their place in a form's picture, they keep only what overlaps a rectangle of their size at the device's
// corner. Each client area is drawn into a picture of its own whose corner is the device's, over what lies beneath it,
// and copied to its place. The form's own WM_PRINT, and a control's without PRF_NONCLIENT, are Wine's.
class PrintedAsOnWindows {
public:
    explicit PrintedAsOnWindows(HWND window);
    ~PrintedAsOnWindows();
    PrintedAsOnWindows(const PrintedAsOnWindows&) = delete;
    PrintedAsOnWindows& operator=(const PrintedAsOnWindows&) = delete;

private:
    static BOOL CALLBACK Add(HWND window, LPARAM self);
    static LRESULT CALLBACK Print(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);

    std::vector<HWND> controls_;
};
