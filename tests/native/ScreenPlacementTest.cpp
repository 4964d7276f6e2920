#include "vcl/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vcl {

std::ostream& operator<<(std::ostream& out, const ScreenRect& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// A laptop's screen with its taskbar along the bottom, and a monitor to its left, whose top lies higher.
const std::vector<ScreenRect> kWorkAreas{{0, 0, 1920, 1040}, {-1280, -200, 0, 824}};

TEST(BringOntoScreen, KeepsAWindowWithAnyPartOnAScreen)
{
    static const struct {
        const char* where;
        ScreenRect window;
    } kCases[] = {
        {"wholly on the laptop", {100, 100, 500, 400}},
        {"hanging off the laptop's right edge", {1800, 100, 2200, 400}},
        {"one pixel on the laptop's bottom right", {1919, 1039, 2300, 1400}},
        {"wholly on the left monitor", {-1000, -150, -600, 150}},
        {"across both", {-200, 100, 200, 400}},
        {"larger than every screen", {-2000, -500, 2500, 1500}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(BringOntoScreen(c.window, kWorkAreas), c.window);
    }
}

TEST(BringOntoScreen, MovesAWindowOnNoScreenWholeOntoTheNearest)
{
    static const struct {
        const char* where;
        ScreenRect window;
        ScreenRect expected;
    } kCases[] = {
        {"on a monitor right of the laptop, now gone", {2500, 100, 2900, 400}, {1520, 100, 1920, 400}},
        {"just past the laptop's right edge", {1920, 100, 2320, 400}, {1520, 100, 1920, 400}},
        {"on the laptop's taskbar only", {300, 1040, 700, 1080}, {300, 1000, 700, 1040}},
        {"below and right of the laptop", {3000, 2000, 3400, 2300}, {1520, 740, 1920, 1040}},
        {"above the left monitor", {-900, -900, -500, -600}, {-900, -200, -500, 100}},
        {"left of the left monitor", {-2000, 500, -1600, 800}, {-1280, 500, -880, 800}},
        {"below the left monitor, nearer it than the laptop", {-700, 900, -300, 1200}, {-700, 524, -300, 824}},
        {"taller than the laptop's work area", {2500, 100, 2900, 1300}, {1520, 0, 1920, 1200}},
        {"wider than the laptop's work area", {2500, 100, 4500, 400}, {0, 100, 2000, 400}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(BringOntoScreen(c.window, kWorkAreas), c.expected);
    }
}

TEST(BringOntoScreen, WithNoWorkAreaAtAllTheWindowStays)
{
    const ScreenRect window{2500, 100, 2900, 400};
    EXPECT_EQ(BringOntoScreen(window, {}), window);
}

}  // namespace
}  // namespace vcl
