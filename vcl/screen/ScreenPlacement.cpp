#include "vcl/screen/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vcl {
namespace {

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b)
{
    const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The square of the shortest distance between the two, zero where they touch or overlap.
std::int64_t GapSquared(const ScreenRect& a, const ScreenRect& b)
{
    const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
    const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// The start of a span of `length` moved as little as it takes to lie within [low, high), or to start at
// `low` where it is longer.
int Within(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

ScreenRect MovedWholeOnto(const ScreenRect& window, const ScreenRect& area)
{
    const int width = window.right - window.left, height = window.bottom - window.top;
    const int left = Within(window.left, width, area.left, area.right);
    const int top = Within(window.top, height, area.top, area.bottom);
    return {left, top, left + width, top + height};
}

// The index of the area the window overlaps most, or where it overlaps none, of the nearest; and whether it
// overlaps any.
template <class AreaOf>
std::pair<std::size_t, bool> Home(const ScreenRect& window, std::size_t count, AreaOf areaOf)
{
    std::size_t best = 0;
    std::int64_t bestOverlap = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::int64_t overlap = OverlapArea(window, areaOf(i)); overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (bestOverlap > 0)
        return {best, true};
    for (std::size_t i = 1; i < count; ++i)
        if (GapSquared(window, areaOf(i)) < GapSquared(window, areaOf(best)))
            best = i;
    return {best, false};
}

ScreenRect Offset(const ScreenRect& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Rounded to the nearest pixel, halves away from zero, as MulDiv rounds.
int ScaleLength(int length, unsigned toDpi, unsigned fromDpi)
{
    const std::int64_t product = std::int64_t{length} * toDpi, half = fromDpi / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / std::int64_t{fromDpi});
}

}  // namespace

ScreenRect BringOntoScreen(const ScreenRect& window, std::span<const ScreenRect> workAreas)
{
    if (workAreas.empty())
        return window;
    const auto [home, onScreen] = Home(window, workAreas.size(), [&](std::size_t i) { return workAreas[i]; });
    return onScreen ? window : MovedWholeOnto(window, workAreas[home]);
}

ScreenSize ScaleWindowSize(ScreenSize window, unsigned fromDpi, unsigned toDpi, const FrameAtDpi& frame)
{
    if (fromDpi == toDpi || fromDpi == 0)
        return window;
    const ScreenSize from = frame(fromDpi), to = frame(toDpi);
    return {ScaleLength(window.width - from.width, toDpi, fromDpi) + to.width,
            ScaleLength(window.height - from.height, toDpi, fromDpi) + to.height};
}

// The documentation puts workspace (0, 0) at the top-left corner of the work area and is silent on which
// monitor's: the placement keeps the desktop's coordinates, shifted by the room the taskbar takes at the top
// and left of the window's own monitor.
WindowPlace PlaceToShow(const WindowPlace& hidden, std::span<const MonitorArea> monitors, std::size_t ownMonitor,
                        const FrameAtDpi& frame)
{
    if (ownMonitor >= monitors.size())
        return hidden;
    const MonitorArea& own = monitors[ownMonitor];
    const ScreenRect normal = Offset(hidden.normal, own.work.left - own.bounds.left, own.work.top - own.bounds.top);
    const auto [home, onScreen] = Home(normal, monitors.size(), [&](std::size_t i) { return monitors[i].work; });
    const MonitorArea& to = monitors[home];

    const ScreenSize size
        = ScaleWindowSize({normal.right - normal.left, normal.bottom - normal.top}, hidden.dpi, to.dpi, frame);
    ScreenRect shown{normal.left, normal.top, normal.left + size.width, normal.top + size.height};
    if (!onScreen)
        shown = MovedWholeOnto(shown, to.work);
    return {Offset(shown, to.bounds.left - to.work.left, to.bounds.top - to.work.top), hidden.maximised, to.dpi};
}

}  // namespace vcl
