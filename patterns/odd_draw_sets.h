#pragma once

#include "pattern.h"

#include <optional>
#include <vector>

namespace lorimel {

// The sets of links made by drawing one link from each row link list, no link twice, that can
// be drawn in an odd number of ways, for two or more rows; each set in ascending order, the sets
// in ascending lexicographic order.
//
// A set of as many links as there are rows is drawn in as many ways as the permanent of the
// matrix of how often each link stands in each row, and that is odd exactly when the matrix
// taken mod 2 is nonsingular over GF(2). The sets are therefore the bases of the binary matroid
// of the links' column vectors, which a depth-first search lists without ever building a set
// it drops. The list is allocated once, at `setCount` where the caller knows it (the
// matrix-tree estimate of trees/tree_count.h, estimateOddDrawSets), or else at the size a first,
// counting search finds. Raises MemoryBudgetExceeded (std::bad_alloc) before the list outgrows the
// memory budget.
PatternList oddDrawSets(const std::vector<RowLinkList>& rows,
                        std::optional<long double> setCount = std::nullopt);

// How many sets oddDrawSets lists, found by the same search without making the list.
std::size_t countOddDrawSets(const std::vector<RowLinkList>& rows);

} // namespace lorimel
