#pragma once

#include "expressions/transition_graph.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace lorimel {

// The directions of a graph in one numbering: link by link in ascending link order, each link's
// directions in the order of TransitionGraph.
std::vector<const GraphDirection*> numberedDirections(const TransitionGraph& graph);

// Calls `visit(target, directions)` once for every spanning in-tree of the graph into every state
// 1..n, with the positions in numberedDirections of the tree's directions (in no fixed order).
// Where every step is listed both ways (and no line leaves the states 1..n or stays in one) the
// trees are the patterns of the Link Matrix, each directed toward each state in linear time;
// otherwise the in-tree enumerator lists them state by state. `transitions` must be numbered.
// Raises MemoryBudgetExceeded when the patterns would not fit in memory.
void forEachStateTree(
    const TransitionGraph& graph, const TransitionList& transitions,
    const std::function<void(std::int32_t target, std::span<const std::uint32_t> directions)>&
        visit);

} // namespace lorimel
