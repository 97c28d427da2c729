// The parts of a state's in-trees: the search cut into branches of counted size, so that
// several threads can list the trees of one state.

#include "in_tree_enumerator.h"

#include "in_tree_search_internal.h"
#include "in_tree_witness_internal.h"

#include "tree_count.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lorimel {

using in_tree_search::InTreeSearch;

std::vector<InTreePart> inTreeParts(const MechanismGraph& graph, std::int32_t target,
                                    long double mostTrees) {
    std::vector<InTreePart> parts;
    if (target < 1 || target > graph.stateCount())
        return parts;
    InTreeSearch search(graph, target);
    // The trees of the branch the search last came to at each depth (its links decided), and of
    // the first child, which takes that depth's link, where the branch has one. A branch that
    // leaves its link out holds what its parent holds less what that first child does, so only
    // the branches that take a link need a determinant. All exact where the target's trees
    // number fewer than the prime of exactLaplacianDeterminant.
    std::vector<std::uint64_t> treesAt(search.linkCount() + 1, 0);
    std::vector<std::uint64_t> takerTreesAt(search.linkCount() + 1, 0);
    search.run([](InTreeSearch&) {},
               [&](InTreeSearch& at) {
                   const std::size_t depth = at.decided();
                   std::uint64_t trees = 0;
                   if (at.atTree()) {
                       trees = 1;
                   } else if (depth == 0 || at.tookLast()) {
                       std::optional<IntegerSquareMatrix> laplacian = at.branchLaplacian();
                       trees = laplacian ? exactLaplacianDeterminant(std::move(*laplacian)) : 0;
                   } else {
                       trees = treesAt[depth - 1] - takerTreesAt[depth - 1];
                   }
                   if (depth > 0 && at.tookLast())
                       takerTreesAt[depth - 1] = trees;
                   treesAt[depth] = trees;
                   takerTreesAt[depth] = 0;
                   // A branch is taken whole once it holds few enough trees, a tree always.
                   if (!at.atTree() && static_cast<long double>(trees) > mostTrees)
                       return false;
                   parts.push_back({at.choices(), trees});
                   return true;
               });
    return parts;
}

} // namespace lorimel
