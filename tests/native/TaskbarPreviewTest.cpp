// The taskbar's picture of the form, decided without a window: its size within what the shell accepts, and when
// the shell is told that the picture it holds is stale.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vcl/taskbar/PreviewFreshness.h"
#include "vcl/taskbar/PreviewSize.h"

namespace vcl {

// This file's own, as ScreenPlacementTest.cpp has one of its own.
static std::ostream& operator<<(std::ostream& out, const ScreenSize& s)
{
    return out << s.width << " x " << s.height;
}

namespace {

TEST(PreviewSize, FitsWithinWhatTheShellAcceptsItsProportionsKept)
{
    static const struct {
        const char* picture;
        ScreenSize form, largest, expected;
    } kCases[] = {
        {"the form at 96 dpi, within a thumbnail's room", {339, 206}, {200, 120}, {197, 120}},
        {"the form at 144 dpi, within the same room", {509, 309}, {200, 120}, {198, 120}},
        {"the width decides", {339, 206}, {100, 300}, {100, 61}},
        {"the height decides", {339, 206}, {1000, 103}, {170, 103}},
        {"both sides exactly half", {400, 200}, {200, 100}, {200, 100}},
        {"a half pixel rounds up", {300, 101}, {150, 1000}, {150, 51}},
        {"fits whole: never scaled up", {339, 206}, {1000, 1000}, {339, 206}},
        {"fits exactly", {339, 206}, {339, 206}, {339, 206}},
        {"one side too long by a pixel", {339, 206}, {338, 206}, {338, 205}},
        {"the shell's largest sides", {65535, 65535}, {65535, 1}, {1, 1}},
        {"a sliver keeps a pixel on its short side", {2000, 3}, {200, 200}, {200, 1}},
        {"no room", {339, 206}, {0, 120}, {0, 0}},
        {"no picture: a form of no size", {0, 206}, {200, 120}, {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(PreviewSize(c.form, c.largest), c.expected);
    }
}

// Steps, one letter each: H the shell was handed a picture, C the form's look changed, G the gap after the shell
// was told ended. Each step's answer: I the shell is told now (a gap begins), . nothing.
std::string Play(const std::string& steps)
{
    PreviewFreshness freshness;
    std::string answers;
    for (const char step : steps) {
        bool tell = false;
        if (step == 'H')
            freshness.HandedOver();
        else
            tell = step == 'C' ? freshness.LookChanged() : freshness.GapEnded();
        answers += tell ? 'I' : '.';
    }
    return answers;
}

TEST(PreviewFreshness, TellsTheShellOnlyWhereItHoldsAPictureAndAtMostOnceAGap)
{
    static const struct {
        const char* order;
        const char* steps;
        const char* answers;
    } kOrders[] = {
        {"the shell never asked: a line every tick costs nothing", "CCCC", "...."},
        {"asked once: the first change tells it, the next wait for its asking again", "HCCC", ".I.."},
        {"the gap ends with nothing changed in it", "HCG", ".I."},
        {"asked again after the gap: the next change tells it at once", "HCGHC", ".I..I"},
        {"changes within the gap, after the shell asked again, wait for its end", "HCHCCG", ".I...I"},
        {"a change before the shell asked again is in the picture it is handed", "HCCHG", ".I..."},
        {"handed over again after a change in the gap: that picture is current", "HCHCHG", ".I...."},
        {"one telling a gap while a preview shows and asks at once", "HCHCGHCGHCG", ".I..I..I..I"},
    };
    for (const auto& o : kOrders) {
        SCOPED_TRACE(testing::Message() << o.order << ": " << o.steps);
        EXPECT_EQ(Play(o.steps), o.answers);
    }
}

}  // namespace
}  // namespace vcl
