// The entry points of the in-tree search: every tree into a target, and the trees of one branch.

#include "in_tree_enumerator.h"

#include "in_tree_batch_internal.h"
#include "in_tree_search_internal.h"
#include "in_tree_witness_internal.h"

namespace lorimel {

using in_tree_search::InTreeSearch;

void forEachInTree(const MechanismGraph& graph, std::int32_t target,
                   const std::function<void(const InTree&)>& visit) {
    // The search indexes states by the unsigned target - 1, so a target of 0 would wrap to a huge
    // index.
    if (target < 1 || target > graph.stateCount())
        return;
    // tree() refills one buffer inside the search, so `visit` must copy any steps it keeps.
    InTreeSearch(graph, target).run([&](InTreeSearch& search) { visit(search.tree()); });
}

std::size_t visitInTrees(const MechanismGraph& graph, std::int32_t target,
                         const InTreeBranch& branch,
                         const std::function<void(PatternView, std::uint64_t)>& visit) {
    if (target < 1 || target > graph.stateCount())
        return 0;
    std::size_t count = 0;
    InTreeSearch search(graph, target);
    // Must come before run(), which decides links from the branch's end on: {1, 0} takes usable
    // link 0, drops link 1 and starts at 2.
    search.start(branch);
    search.run([&](const InTreeSearch& found) {
        visit(found.treeLinks(), found.orientation());
        ++count;
    });
    // Still 0 when no tree fits the branch, as run() then returns before emitting.
    return count;
}

} // namespace lorimel
