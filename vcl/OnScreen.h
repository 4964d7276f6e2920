#pragma once

#include <windows.h>

namespace vcl {

// Before a hidden window is shown again: a monitor it stood on may be gone, or a remote session may have come
// back smaller. These keep it from coming back where no screen shows it (see BringOntoScreen).

// Moves a hidden window that lies on no monitor's work area onto the nearest one, whole.
void MoveHiddenWindowOntoScreen(HWND window);

// Shows a hidden maximised window, maximised, from a normal place moved onto the nearest monitor's work area,
// when its normal place lies on none; returns false, and leaves it alone, when its normal place is on one.
bool ShowMaximisedOnScreen(HWND window);

}  // namespace vcl
