#pragma once

#include "cycle.h"
#include "link_rates.h"

#include "model/mechanism_graph.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorimel {

// The sums over in-trees that a cycle's fluxes are made of, at given rates. Each is the
// determinant of a reduced weighted out-degree Laplacian (the matrix-tree theorem), taken by
// eliminating one node at a time, each node's out-rate the sum of its remaining arcs' weights
// (the Grassmann-Taksar-Heyman reduction): no subtraction, so every sum keeps the relative
// accuracy of long double however its terms differ in size.

// For each state 1..n, by state - 1, the sum over its in-trees of the product of their rates:
// the steady state's fraction of the state times their total, the script's denominator.
std::vector<long double> stateTreeSums(const MechanismGraph& graph, const LinkRates& rates);

// The sum over the flux diagrams of `cycle`: the spanning forests whose trees lead into the
// cycle, every state off it leaving by exactly one direction, each the product of its rates.
// These are the in-trees into the node that the cycle's states are joined into (links between
// two of its states vanish). 1 when the cycle holds every state.
long double fluxDiagramSum(const MechanismGraph& graph, const LinkRates& rates, const Cycle& cycle);

// The graph with the cycle's states joined into state 1 and the others numbered 2.. in
// ascending order, as numbered lines: every line between two different nodes keeps its rate
// field, so that parallel arcs into the joined node add. Its in-trees into state 1
// (forEachInTree) are the cycle's flux diagrams.
struct ContractedGraph {
    TransitionList transitions;
    std::vector<std::size_t> lines; // of each transition, its position in the given list
    MechanismGraph graph;
};
ContractedGraph contractCycle(const MechanismGraph& graph, const TransitionList& transitions,
                              const Cycle& cycle);

} // namespace lorimel
