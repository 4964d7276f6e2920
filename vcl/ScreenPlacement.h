#pragma once

#include <span>

namespace vcl {

// A rectangle on the desktop, in pixels; right and bottom lie just outside it.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where a window at `window` is to come back, given the work areas of the monitors there are now. A window
// with any part on one of them stays where it is. One on none of them (its monitor is gone, or a remote
// session came back smaller) moves, keeping its size, onto the nearest: whole where it fits, its top-left
// corner on the area where it does not. With no work area at all it stays.
ScreenRect BringOntoScreen(const ScreenRect& window, std::span<const ScreenRect> workAreas);

}  // namespace vcl
