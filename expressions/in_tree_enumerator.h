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

// The in-trees into `target` in the same order, each as the ascending positions + 1 of its links
// in MechanismGraph::links() (a tree with no links for a graph of one state). Calls
// `progress(trees found)` every few thousand trees, which may raise to stop the search (a memory
// check). The same search as forEachInTree, with no call per tree.
PatternList inTreesInto(const MechanismGraph& graph, std::int32_t target,
                        const std::function<void(std::size_t)>& progress = {});

// A branch of the search for the in-trees into one target: for its first links in the
// search's order, 1 where the branch takes the link and 0 where it leaves it out.
using InTreeBranch = std::vector<char>;

// Branches that part the in-trees into `target` among them, at least `wanted` of them where
// the search has that many, in order: every tree of a branch comes before those of the next.
// Each holds at least one tree. Lets several threads list the trees of one state.
std::vector<InTreeBranch> inTreeBranches(const MechanismGraph& graph, std::int32_t target,
                                         std::size_t wanted);
// The in-trees of one such branch, as inTreesInto lists them. With `orientations`, for graphs
// of at most 65 states, also each tree's orientation, a word a tree: bit i set where the lower
// state of the tree's i-th link is the one that leaves by it toward the target.
PatternList inTreesInto(const MechanismGraph& graph, std::int32_t target,
                        const InTreeBranch& branch,
                        const std::function<void(std::size_t)>& progress = {},
                        std::vector<std::uint64_t>* orientations = nullptr);

// The number of in-trees into `target` by the matrix-tree theorem (the determinant of the
// out-degree Laplacian without the target's row and column), in floating point: exact for
// small counts, an estimate of the size of large ones.
long double countInTrees(const MechanismGraph& graph, std::int32_t target);

} // namespace lorimel
