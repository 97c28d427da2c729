#pragma once

#include "pattern.h"

#include <optional>
#include <vector>

namespace lorimel {

// How many sets oddDrawSets lists, found without the search when every link stands an odd
// number of times in at most two rows, as in every mechanism read from a file: the link
// vectors are then the edges of a graph whose vertices are the rows and one more (a link in one
// row joins that row to it), the sets are its spanning trees, and the matrix-tree theorem counts
// them. The determinant is taken in long double, exact to about 1e-15 of the count; nothing
// when a link stands an odd number of times in three rows or more.
std::optional<long double> estimateOddDrawSets(const std::vector<RowLinkList>& rows);

} // namespace lorimel
