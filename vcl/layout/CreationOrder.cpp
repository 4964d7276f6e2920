#include "vcl/layout/CreationOrder.h"

#include <algorithm>

namespace vcl {

// The dialog manager walks siblings in creation order, so tab stops are created in tab order. A screen
// reader names a control without text after the label just before it, so each label is created right
// before the control that follows it in the layout.
std::vector<std::size_t> CreationOrder(std::span<const std::optional<int>> tabOrders)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < tabOrders.size(); ++i)
        if (tabOrders[i])
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return *tabOrders[a] < *tabOrders[b]; });
    // From the last, so that the child that follows in the layout is always placed already.
    for (std::size_t i = tabOrders.size(); i-- > 0;) {
        if (tabOrders[i])
            continue;
        const auto next = i + 1 < tabOrders.size() ? std::find(order.begin(), order.end(), i + 1) : order.end();
        order.insert(next, i);
    }
    return order;
}

}  // namespace vcl
