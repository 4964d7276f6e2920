#include "vcl/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>

namespace vcl {
namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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

}  // namespace

ScreenRect BringOntoScreen(const ScreenRect& window, std::span<const ScreenRect> workAreas)
{
    if (workAreas.empty()
        || std::any_of(workAreas.begin(), workAreas.end(), [&](const ScreenRect& a) { return Overlap(window, a); }))
        return window;
    const ScreenRect& nearest = *std::min_element(
        workAreas.begin(), workAreas.end(),
        [&](const ScreenRect& a, const ScreenRect& b) { return GapSquared(window, a) < GapSquared(window, b); });
    const int width = window.right - window.left, height = window.bottom - window.top;
    const int left = Within(window.left, width, nearest.left, nearest.right);
    const int top = Within(window.top, height, nearest.top, nearest.bottom);
    return {left, top, left + width, top + height};
}

}  // namespace vcl
