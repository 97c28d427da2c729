#include "in_tree_search_internal.h"

#include "support/laplacian_determinant.h"

#include <optional>

namespace lorimel {

namespace in_tree_search {

// The reduced Laplacian whose determinant counts the in-trees of the branch the search is
// at (the matrix-tree theorem), on the graph with each tree of taken links drawn together
// into one node. Such a tree leads toward one of its valid roots and leaves it by an open
// link to another tree; the determinant is linear in each row, so the node's row is the sum
// of the rows of its valid roots. None where no tree holds the branch's choices.
std::optional<IntegerSquareMatrix> InTreeSearch::branchLaplacian() {
    if (!layOutComponents())
        return std::nullopt;
    const std::size_t components = componentStart_.size() - 1;
    // Rows and columns of every tree of taken links but the target's (id 0).
    IntegerSquareMatrix laplacian(components - 1);
    for (std::size_t id = 1; id < components; ++id) {
        for (std::size_t m = componentStart_[id]; m < componentStart_[id + 1]; ++m) {
            const std::size_t root = members_[m];
            if (validRoot_[root] == 0)
                continue;
            for (const auto& [to, link] : arcsOutOf_[root]) {
                const std::size_t into = component_[to];
                if (choice_[link] != Choice::Open || into == id)
                    continue;
                laplacian.at(id - 1, id - 1) += 1;
                if (into != 0)
                    laplacian.at(id - 1, into - 1) -= 1;
            }
        }
    }
    return laplacian;
}

} // namespace in_tree_search

namespace {

// The out-degree Laplacian of the graph without the target's row and column, whose determinant
// counts the in-trees into the target (the matrix-tree theorem); the target in 1 .. n.
template <typename Entry>
BasicSquareMatrix<Entry> inTreeLaplacian(const MechanismGraph& graph, std::int32_t target) {
    // Rows and columns of every state but the target.
    auto index = [&](std::int32_t state) {
        return static_cast<std::size_t>(state < target ? state - 1 : state - 2);
    };
    BasicSquareMatrix<Entry> laplacian(static_cast<std::size_t>(graph.stateCount() - 1));
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions) {
            if (direction.step.from == target)
                continue;
            const std::size_t row = index(direction.step.from);
            laplacian.at(row, row) += 1;
            if (direction.step.to != target)
                laplacian.at(row, index(direction.step.to)) -= 1;
        }
    }
    return laplacian;
}

} // namespace

long double countInTrees(const MechanismGraph& graph, std::int32_t target) {
    if (target < 1 || target > graph.stateCount())
        return 0;
    return laplacianDeterminant(inTreeLaplacian<long double>(graph, target));
}

std::uint64_t exactInTreeCount(const MechanismGraph& graph, std::int32_t target) {
    if (target < 1 || target > graph.stateCount())
        return 0;
    return exactLaplacianDeterminant(inTreeLaplacian<std::int64_t>(graph, target));
}

} // namespace lorimel
