#pragma once

#include "cycle.h"

#include "model/mechanism_graph.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace lorimel {

// The simple cycles of a graph, as many as were asked for.
struct CycleSearch {
    std::vector<Cycle> cycles;
    // False when the graph has more cycles than the bound; `cycles` then holds the first ones.
    bool complete = true;
};

// Every simple cycle of the graph, its links read as undirected edges (so the shortest cycle
// has 3 states), each once in canonical order (cycle.h), in lexicographic order of the states
// (a cycle before every longer one that starts with its states). None is marked independent.
// Stops once more than `bound` are found. A backtracking search from each start state over the
// higher-numbered states only, which enters a state only when the path through it can still
// close into a cycle in canonical order: the work grows with the number of cycles found, each
// costing a few searches of the graph per state on it.
CycleSearch findCycles(const MechanismGraph& graph,
                       std::size_t bound = std::numeric_limits<std::size_t>::max());

} // namespace lorimel
