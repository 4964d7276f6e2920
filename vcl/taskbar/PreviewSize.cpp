#include "vcl/taskbar/PreviewSize.h"

#include <algorithm>
#include <cstdint>

namespace vcl {
namespace {

// `length` times `numerator` / `denominator`, rounded to the nearest, halves up; in 64 bits, as sides up to the
// shell's 65,535 multiply past 32.
int Scaled(int length, int numerator, int denominator)
{
    const std::int64_t product = static_cast<std::int64_t>(length) * numerator;
    return static_cast<int>((2 * product + denominator) / (2 * static_cast<std::int64_t>(denominator)));
}

}  // namespace

ScreenSize PreviewSize(ScreenSize picture, ScreenSize largest)
{
    if (picture.width <= 0 || picture.height <= 0 || largest.width <= 0 || largest.height <= 0)
        return {};
    if (picture.width <= largest.width && picture.height <= largest.height)
        return picture;
    // The smaller of the two ratios decides: width / picture.width against height / picture.height, compared
    // crosswise in whole numbers.
    const bool widthDecides = static_cast<std::int64_t>(largest.width) * picture.height
                              <= static_cast<std::int64_t>(largest.height) * picture.width;
    const ScreenSize size = widthDecides
                                ? ScreenSize{largest.width, Scaled(picture.height, largest.width, picture.width)}
                                : ScreenSize{Scaled(picture.width, largest.height, picture.height), largest.height};
    // A sliver of a window rounds to no pixel on its short side; it still shows as one.
    return {std::clamp(size.width, 1, largest.width), std::clamp(size.height, 1, largest.height)};
}

}  // namespace vcl
