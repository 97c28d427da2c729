#pragma once

#include "model/mechanism_graph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorimel {

// A simple cycle of the mechanism graph, its links read as undirected edges. Its states stand
// in canonical order: from its lowest state, first toward the lower-numbered of that state's two
// neighbours on the cycle. Its + direction runs states[0] -> states[1] -> ... -> states.back()
// -> states[0]; its - direction the other way round.
struct Cycle {
    std::vector<std::int32_t> states; // at least 3
    // For each step of the + direction, states[i] -> states[i + 1] (the last one back to
    // states[0]), the position of its link in MechanismGraph::links().
    std::vector<std::size_t> links;
    // Whether it is one of the fundamental cycles that independentCycles lists.
    bool independent = false;
};

// The directions of one way round the cycle, step by step: the + direction from states[0]
// along its states, the - direction from states[0] to states.back() and on back round; nullptr
// for a step that no line takes.
std::vector<const GraphDirection*> cycleDirections(const MechanismGraph& graph, const Cycle& cycle,
                                                   bool plus);

// Rotates and turns `states`, the states of a cycle in either direction from any of them, into
// the canonical order of Cycle::states.
void canonicalCycleOrder(std::vector<std::int32_t>& states);

} // namespace lorimel
