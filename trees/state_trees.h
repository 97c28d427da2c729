#pragma once

#include "model/mechanism_graph.h"
#include "tree_route.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace lorimel {

// The directions of a graph in one numbering: link by link in ascending link order, each link's
// directions in the order of MechanismGraph.
std::vector<const GraphDirection*> numberedDirections(const MechanismGraph& graph);

// What forEachStateTree calls for each tree: the worker (0 .. workers - 1) that found it, the
// state it leads into and the positions in numberedDirections of its directions (in no fixed
// order).
using StateTreeVisit = std::function<void(unsigned worker, std::int32_t target,
                                          std::span<const std::uint32_t> directions)>;

// Calls `visit` once for every spanning in-tree of the graph into every state 1..n, the states
// shared out among `workers` threads (each state's trees on one thread, one call at a time per
// worker), by the route chosen for the graph (chooseStateTreeRoute). On the directed spanning
// trees' route (every step listed both ways), where no line leaves the states 1..n or stays in
// one, the trees are the patterns of the Link Matrix, each directed toward each state in linear
// time; otherwise each state's in-tree search lists them whole, on one worker, and the in-trees
// the route counted set the number of threads. `transitions` must be numbered. Raises
// MemoryBudgetExceeded when the patterns would not fit in memory; an exception of `visit` stops
// every worker and is raised again once all have ended.
void forEachStateTree(const MechanismGraph& graph, const TransitionList& transitions,
                      const StateTreeRoute& route, unsigned workers, const StateTreeVisit& visit);

// The threads the rate law works on for `work` items of work (terms, say): one below some tens
// of thousands, where starting threads would take longer than the work; otherwise as many as
// the machine has, up to eight.
unsigned rateLawWorkers(std::size_t work);

} // namespace lorimel
