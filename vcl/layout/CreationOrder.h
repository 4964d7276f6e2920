#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vcl {

// The order in which the children of one parent are created, as indices into `tabOrders`, which gives each
// child's place in tab order, or none for a child that takes no part in it (a label). Children in tab order
// come in that order, those with the same place in layout order; a child without a place comes right before
// the child that follows it in the layout, or last when it is the last.
std::vector<std::size_t> CreationOrder(std::span<const std::optional<int>> tabOrders);

}  // namespace vcl
