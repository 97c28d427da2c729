#pragma once

#include "model/matrices.h"
#include "pattern.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lorimel {

// Enumerates the patterns of a LinkMatrix: the sets of links drawn by taking one outgoing link
// of every state but the highest, no link twice, where a set that can be drawn in an even number
// of ways drops out. When every step is listed both ways these are the spanning trees of the
// mechanism, in ascending lexicographic order.
class PatternGenerator {
public:
    // Replaces the results of the previous run. A one-state matrix gives the one empty
    // pattern (the tree with no links); two states give the links of the first row as they
    // stand. From three states on the sets are listed by oddDrawSets, in time that grows with
    // the patterns it returns, and past 65 states by mergePatterns. Raises
    // MemoryBudgetExceeded (std::bad_alloc) before the list outgrows the memory budget; the
    // previous results then stay. `patternCount`, where the caller has counted the patterns
    // (trees/tree_count.h: countSpanningTrees, estimatePatterns), spares the search of odd
    // draw sets its own count.
    void generate(const LinkMatrix& linkMatrix,
                  std::optional<long double> patternCount = std::nullopt);

    std::int64_t patternCount() const { return patternCount_; }
    const PatternList& patterns() const { return patterns_; }

private:
    std::int64_t patternCount_ = 0;
    PatternList patterns_;
};

// Whether generate lists the patterns of a matrix of `states` states by oddDrawSets, the one
// route that takes a count of them.
bool listsByOddDrawSets(std::size_t states);

// The row link lists of states 1 to n - 1.
std::vector<RowLinkList> rowLinkLists(const LinkMatrix& linkMatrix);

// One single-link pattern per entry of the row, in row order, neither sorted nor reduced.
PatternList seedPatterns(const RowLinkList& row);

} // namespace lorimel
