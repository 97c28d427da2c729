#pragma once

#include "model/mechanism_graph.h"
#include "patterns/pattern.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lorimel {

// One link of an in-tree, read in the direction that leads toward the tree's target.
struct InTreeStep {
    std::size_t link = 0; // position in MechanismGraph::links()
    const GraphDirection* direction = nullptr;
};

// A spanning in-tree into a target state: every other state leaves by exactly one direction
// and every path leads to the target. Its steps stand in ascending link order.
using InTree = std::vector<InTreeStep>;

// Calls `visit` once for every in-tree of the graph into `target`, in ascending lexicographic
// order of the trees' link numbers. A graph of one state has the single empty tree. The work
// between two trees grows with the size of the graph only (include-or-exclude search over the
// links in ascending order, entering a branch only when a tree lies in it), so the total time
// grows with the number of trees found, not with the number of subsets of links.
void forEachInTree(const MechanismGraph& graph, std::int32_t target,
                   const std::function<void(const InTree&)>& visit);

// A branch of the search for the in-trees into one target: for its first links in the
// search's order, 1 where the branch takes the link and 0 where it leaves it out. The empty
// branch holds every tree.
using InTreeBranch = std::vector<char>;

// A branch and the number of its trees.
struct InTreePart {
    InTreeBranch branch;
    std::uint64_t trees = 0;
};

// Branches that part the in-trees into `target` among them, in order (every tree of a part comes
// before those of the next), each with the number of its trees, counted exactly by the
// matrix-tree theorem: at least one and, unless the part is a single tree, at most `mostTrees`.
// The search goes into a branch only while it holds more. None where no tree leads into the
// target. Lets several threads list the trees of one state, each a part of bounded size, and
// know where in the state's order each part's trees stand. The counts are exact below 2^61 - 1
// trees into the target (exactLaplacianDeterminant), far more than any script can hold.
std::vector<InTreePart> inTreeParts(const MechanismGraph& graph, std::int32_t target,
                                    long double mostTrees);

// Calls visit(tree, orientation) for every in-tree of the branch into `target`, in the order of
// forEachInTree, as it is found, and returns how many there were. `tree` holds the ascending
// positions + 1 of its links in MechanismGraph::links() (no links for a graph of one state) and
// lasts until visit returns. `orientation`, for graphs of at most 65 states (0 past that), has
// bit i set where the lower state of the tree's i-th link is the one that leaves by it toward
// the target.
std::size_t visitInTrees(const MechanismGraph& graph, std::int32_t target,
                         const InTreeBranch& branch,
                         const std::function<void(PatternView, std::uint64_t)>& visit);

} // namespace lorimel
