/*
 * Checks the order in which `vcl::CreationOrder` puts children, given the tab place of each or
 * none, by comparing whole lists of indices.
 */
#include "vcl/layout/CreationOrder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::optional<int> kNone;

TEST(CreationOrder, PutsTabStopsInTabOrderAndEachLabelBeforeWhatFollowsIt)
{
    // `expected` holds indices into `tabOrders`, first created first. For {kNone, 1, 0} the child
    // at index 2 has place 0 and leads; index 0 has no place of its own and goes just ahead of
    // index 1, hence {2, 0, 1}.
    static const struct {
        const char* what;
        std::vector<std::optional<int>> tabOrders;
        std::vector<std::size_t> expected;
    } kCases[] = {
        {"no children", {}, {}},
        {"tab stops already in order", {0, 1, 2}, {0, 1, 2}},
        {"tab stops out of order", {2, 0, 1}, {1, 2, 0}},
        {"equal places keep the layout's order", {1, 0, 1, 0}, {1, 3, 0, 2}},
        {"gaps in the tab order", {10, 3}, {1, 0}},
        {"no tab stops at all keep the layout's order", {kNone, kNone, kNone}, {0, 1, 2}},
        {"a label moves with the control after it", {kNone, 1, 0}, {2, 0, 1}},
        {"two labels in a row both precede the control", {1, kNone, kNone, 0}, {1, 2, 3, 0}},
        {"a last label comes last", {1, 0, kNone}, {1, 0, 2}},
        {"the main window: button, frame, log, timer", {0, 1, 2, kNone}, {0, 1, 2, 3}},
        {"the main window's frame: label, edit, label", {kNone, 0, kNone}, {0, 1, 2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vcl::CreationOrder(c.tabOrders), c.expected);
    }
}

}  // namespace
