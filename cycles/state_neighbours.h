#pragma once

#include "model/mechanism_graph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorimel {

// A state next to another, and the link between them.
struct Neighbour {
    std::int32_t state = 0;
    std::size_t link = 0; // position in MechanismGraph::links()
};

// The neighbours of each state 1..n, by state - 1, in ascending order of state: the graph's
// links read as undirected edges, a pair of states joined once however many lines join them.
std::vector<std::vector<Neighbour>> stateNeighbours(const MechanismGraph& graph);

// The position of the link between two states in `neighbours` (from stateNeighbours). Both
// states must be joined.
std::size_t linkBetween(const std::vector<std::vector<Neighbour>>& neighbours, std::int32_t a,
                        std::int32_t b);

} // namespace lorimel
