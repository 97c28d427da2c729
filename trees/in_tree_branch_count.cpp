#include "in_tree_search_internal.h"

#include "tree_count.h"

#include <optional>
#include <utility>

namespace lorimel::in_tree_search {

// The reduced Laplacian whose determinant counts the in-trees of the branch the search is at
// (the matrix-tree theorem), on the graph with each tree of taken links drawn together into one
// node. Such a tree leads toward one of its valid roots and leaves it by an open link to another
// tree; the determinant is linear in each row, so the node's row is the sum of the rows of its
// valid roots. None where no tree holds the branch's choices.
std::optional<IntegerSquareMatrix> InTreeSearch::branchLaplacian() {
    if (!layOutComponents())
        return std::nullopt;
    const std::size_t components = componentStart_.size() - 1;
    // Rows and columns of every tree of taken links but the target's (id 0).
    InTreeLaplacian<std::int64_t> laplacian(components, 0);
    for (std::size_t id = 1; id < components; ++id) {
        for (std::size_t m = componentStart_[id]; m < componentStart_[id + 1]; ++m) {
            const std::size_t root = members_[m];
            if (validRoot_[root] == 0)
                continue;
            for (const auto& [to, link] : arcsOutOf_[root]) {
                const std::size_t into = component_[to];
                if (choice_[link] != Choice::Open || into == id)
                    continue;
                laplacian.addArc(id, into);
            }
        }
    }
    return std::move(laplacian.matrix());
}

} // namespace lorimel::in_tree_search
