#pragma once

#include <cstdint>
#include <vector>

namespace lorimel {

// A set of link numbers, held in ascending order (except the single-link patterns of a
// two-state mechanism, which keep the order of their row).
using Pattern = std::vector<std::int32_t>;

// The patterns in the order the PatternGenerator produces them.
using PatternList = std::vector<Pattern>;

// The links that leave one state, one entry per non-zero cell of its LinkMatrix row in column
// order, as magnitudes; a link standing in several cells stands there several times.
using RowLinkList = std::vector<std::int32_t>;

} // namespace lorimel
