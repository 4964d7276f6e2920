#pragma once

#include <windows.h>

#include "vcl/base/Handles.h"

namespace vcl {

// The client area of `window` as the window and its controls draw it now, whether it is shown or hidden, at `size`
// (scaled where that is not the client area's own): a 32-bit top-down DIB section, every pixel opaque. Null where
// it cannot be made.
UniqueBitmap ClientPicture(HWND window, SIZE size);

}  // namespace vcl
