#include "vcl/screen/StayMaximised.h"

namespace vcl {

// Every maximise of ShowWindow and of a placement activates the window (SW_MAXIMIZE is SW_SHOWMAXIMIZED), and no
// documented one does not: a window in the background would take the keys from the one the person types into.
void StayMaximised(HWND window)
{
    if (!IsZoomed(window) && GetForegroundWindow() == window)
        ShowWindow(window, SW_MAXIMIZE);
}

}  // namespace vcl
