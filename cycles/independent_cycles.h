#pragma once

#include "cycle.h"

#include "model/mechanism_graph.h"

#include <vector>

namespace lorimel {

// A set of independent cycles: the fundamental cycles of the spanning forest that a
// breadth-first search lays, from state 1 (and then from the lowest state it has not reached),
// each state's links taken in ascending link number. Each link outside the forest closes one
// cycle with the forest's path between its states. Every cycle is in canonical order and marked
// independent; they stand in the order of findCycles. There are links - states + pieces of them.
std::vector<Cycle> independentCycles(const MechanismGraph& graph);

// Marks the cycles of `cycles` (in the order of findCycles) that stand in `independent` (from
// independentCycles) as independent.
void markIndependent(std::vector<Cycle>& cycles, const std::vector<Cycle>& independent);

} // namespace lorimel
