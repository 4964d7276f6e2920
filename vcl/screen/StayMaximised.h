#pragma once

#include <windows.h>

namespace vcl {

// Maximises again a window that was to stay maximised and came out restored, where that takes the focus from
// nobody: where it is the foreground window already. A window in the background stays at its normal place.
void StayMaximised(HWND window);

}  // namespace vcl
