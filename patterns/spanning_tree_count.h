#pragma once

#include "model/matrices.h"

#include <optional>
#include <string>

namespace lorimel {

struct TreeCount {
    std::string decimal;     // exact
    long double approximate; // the same number, for comparing sizes
};

// The number of patterns of a LinkMatrix whose steps are all listed both ways (zero diagonal,
// equal magnitudes in mirror cells, a number of its own for each pair), by the matrix-tree
// theorem: the spanning trees of its state graph. Such a matrix's patterns are exactly those
// trees. Returns nothing for any other matrix, and for more states than can be counted quickly.
std::optional<TreeCount> countSpanningTrees(const LinkMatrix& linkMatrix);

} // namespace lorimel
