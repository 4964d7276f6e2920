#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace vcl {

// A rectangle on the desktop, in pixels; right and bottom lie just outside it.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenSize {
    int width = 0, height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Where a window at `window` is to come back, given the work areas of the monitors there are now. A window
// with any part on one of them stays where it is. One on none of them (its monitor is gone, or a remote
// session came back smaller) moves, keeping its size, onto the nearest: whole where it fits, its top-left
// corner on the area where it does not. With no work area at all it stays.
ScreenRect BringOntoScreen(const ScreenRect& window, std::span<const ScreenRect> workAreas);

// The width and height a window's frame adds to its client area at a DPI.
using FrameAtDpi = std::function<ScreenSize(unsigned dpi)>;

// The size of a window of size `window` laid out at `fromDpi` when it is laid out at `toDpi`: its client area
// scaled by the ratio, rounded to the nearest pixel, and the frame of the new DPI around it.
ScreenSize ScaleWindowSize(ScreenSize window, unsigned fromDpi, unsigned toDpi, const FrameAtDpi& frame);

// A monitor as it is now, in screen coordinates.
struct MonitorArea {
    ScreenRect bounds;
    ScreenRect work;
    unsigned dpi = 96;
};

// A top-level window's placement: whether it is maximised, and its normal (restored) place, in the workspace
// coordinates of the monitor it is on, laid out at `dpi`.
struct WindowPlace {
    ScreenRect normal;
    bool maximised = false;
    unsigned dpi = 96;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// How a window hidden at `hidden`, on monitors()[ownMonitor], comes back: maximised if it was hidden so; its
// normal place at the DPI of the monitor it comes back on, where it stays if any part of it lies on a work
// area and otherwise moved whole onto the nearest one (see BringOntoScreen), in that monitor's workspace
// coordinates. With no monitor at all it comes back as it was.
WindowPlace PlaceToShow(const WindowPlace& hidden, std::span<const MonitorArea> monitors, std::size_t ownMonitor,
                        const FrameAtDpi& frame);

}  // namespace vcl
