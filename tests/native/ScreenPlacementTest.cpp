/*
 * Checks three steps of putting a window back where it can be seen: moving a rectangle onto the
 * nearest work area, rescaling a size between DPIs, and the two combined for a hidden window.
 * Tables of literal rectangles and an invented frame function stand in for real monitors, so the
 * results depend on no display. Rectangles are left, top, right, bottom, with right and bottom
 * just outside. The printers in front let a failed comparison show readable values.
 */
#include "vcl/screen/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vcl {

// The printers sit in vcl itself because googletest finds them by argument-dependent lookup, which
// would pass over the unnamed namespace below; a mismatch would then be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const ScreenRect& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

std::ostream& operator<<(std::ostream& out, const ScreenSize& s)
{
    return out << s.width << " x " << s.height;
}

// Writes p.normal through the ScreenRect printer, so it has to come after that one.
std::ostream& operator<<(std::ostream& out, const WindowPlace& p)
{
    return out << (p.maximised ? "maximised, " : "") << "normal " << p.normal << " at " << p.dpi << " dpi";
}

namespace {

// A laptop's screen with its taskbar along the bottom, and a monitor to its left, whose top lies higher.
const std::vector<ScreenRect> kWorkAreas{{0, 0, 1920, 1040}, {-1280, -200, 0, 824}};

// One shared pixel is enough to leave the window alone. The laptop's last pixel is 1919, 1039, so
// a window starting exactly there stays, while one starting at 1920 is already off the screen.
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

// The window keeps its size and moves only as far as it must. At -700, 900 it is 76 below the left
// monitor but 300 left of the laptop, so it goes to the left one, its bottom on 824. One that
// cannot fit is aligned to the left or top edge and overhangs the opposite side: a height of 1200
// gives 0 to 1200.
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

// A frame of 8 pixels at each side and a 16-pixel caption at 96 dpi, growing with the DPI.
ScreenSize FrameAt(unsigned dpi)
{
    // Multiplying before dividing keeps the fraction: at 120 dpi the frame is 20 by 40, whereas
    // 120 / 96 alone would truncate to 1.
    return {static_cast<int>(16 * dpi / 96), static_cast<int>(32 * dpi / 96)};
}

// Only the client area scales. From 96 to 144 dpi, 400 x 300 less its 16 x 32 frame is 384 x 268,
// which grows to 576 x 402 and then gets the 24 x 48 frame. In the last row a client of 2 x 6
// becomes 2.5 x 7.5, hence 3 x 8.
TEST(ScaleWindowSize, ScalesTheClientAreaAndPutsTheNewDpisFrameAroundIt)
{
    static const struct {
        const char* what;
        ScreenSize window;
        unsigned from, to;
        ScreenSize expected;
    } kCases[] = {
        {"the same DPI", {400, 300}, 96, 96, {400, 300}},
        {"96 to 144", {400, 300}, 96, 144, {24 + 576, 48 + 402}},
        {"144 to 96", {600, 450}, 144, 96, {400, 300}},
        {"halves rounded away from zero", {16 + 2, 32 + 6}, 96, 120, {20 + 3, 40 + 8}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScaleWindowSize(c.window, c.from, c.to, &FrameAt), c.expected);
    }
}

// The laptop at 150 % with its taskbar along the bottom; to its left a monitor at 100 % whose top lies higher,
// with its taskbar along its top.
const MonitorArea kLaptop{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 144};
// The work area starts 40 below the monitor's top, so a workspace y here is the screen y less 40;
// on the laptop the two agree.
const MonitorArea kLeft{{-1280, -200, 0, 824}, {-1280, -160, 0, 824}, 96};
const std::vector<MonitorArea> kMonitors{kLaptop, kLeft};
// Indices into kMonitors, so they must follow its order.
constexpr std::size_t kOnLaptop = 0, kOnLeft = 1;

// Places are converted to screen coordinates by the window's own monitor, scaled and moved, then
// converted back by the monitor they land on. From the left monitor, top 100 is 140 on screen; 400
// x 300 grows to 600 x 450 and ends at the laptop's right edge, 1320 to 1920, where 140 needs no
// shift back.
TEST(PlaceToShow, BringsAHiddenWindowBackAtItsMonitorsScaleOnAScreen)
{
    static const struct {
        const char* what;
        WindowPlace hidden;
        std::size_t ownMonitor;
        WindowPlace expected;
    } kCases[] = {
        {"normal, on the laptop at its DPI",
         {{100, 100, 700, 550}, false, 144},
         kOnLaptop,
         {{100, 100, 700, 550}, false, 144}},
        {"maximised, on the laptop at its DPI",
         {{100, 100, 700, 550}, true, 144},
         kOnLaptop,
         {{100, 100, 700, 550}, true, 144}},
        {"hanging off the laptop's right edge",
         {{1800, 100, 2400, 550}, false, 144},
         kOnLaptop,
         {{1800, 100, 2400, 550}, false, 144}},
        {"on the left monitor, below its taskbar",
         {{-1000, 100, -600, 400}, false, 96},
         kOnLeft,
         {{-1000, 100, -600, 400}, false, 96}},

        // The scale changed while hidden: the normal place takes the new one, maximised or not.
        {"normal, the laptop's scale changed from 100 %",
         {{100, 100, 500, 400}, false, 96},
         kOnLaptop,
         {{100, 100, 700, 550}, false, 144}},
        {"maximised, the laptop's scale changed from 100 %",
         {{100, 100, 500, 400}, true, 96},
         kOnLaptop,
         {{100, 100, 700, 550}, true, 144}},
        // Moved whole onto the work area at the old size and only then grown, it stuck out past the edge.
        {"just past the laptop's right edge, its scale changed",
         {{1920, 100, 2320, 400}, false, 96},
         kOnLaptop,
         {{1320, 100, 1920, 550}, false, 144}},
        {"maximised, moved off every screen, its scale changed",
         {{3000, 2000, 3400, 2300}, true, 96},
         kOnLaptop,
         {{1320, 590, 1920, 1040}, true, 144}},
        {"taller than the laptop's work area once scaled",
         {{2500, 100, 2900, 800}, false, 96},
         kOnLaptop,
         {{1320, 0, 1920, 1050}, false, 144}},

        // Workspace coordinates start at the work area of the window's own monitor, not of the primary one.
        {"below the left monitor, whose taskbar is at its top",
         {{-700, 900, -300, 1200}, false, 96},
         kOnLeft,
         {{-700, 484, -300, 784}, false, 96}},
        {"from the left monitor onto the laptop",
         {{2500, 100, 2900, 400}, false, 96},
         kOnLeft,
         {{1320, 140, 1920, 590}, false, 144}},
        {"from the laptop onto the left monitor",
         {{-3000, 0, -2400, 450}, false, 144},
         kOnLaptop,
         {{-1280, -40, -880, 260}, false, 96}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceToShow(c.hidden, kMonitors, c.ownMonitor, &FrameAt), c.expected);
    }
}

// Index 0 names nothing in an empty list, so the own monitor must not be looked up before the list
// is known to have entries.
TEST(PlaceToShow, WithNoMonitorAtAllTheWindowComesBackAsItWas)
{
    const WindowPlace hidden{{3000, 2000, 3400, 2300}, true, 96};
    EXPECT_EQ(PlaceToShow(hidden, {}, 0, &FrameAt), hidden);
}

}  // namespace
}  // namespace vcl
