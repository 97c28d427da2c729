/*
 * Decides how the in-trees of a graph's states will be produced, testing first for links with two
 * directions each, then the state count, then the number of spanning trees against that of
 * in-trees. The counts made for the last test travel in the returned route, so a later request
 * copies them instead of counting again for every state.
 */
#include "tree_route.h"

#include "tree_count.h"

#include <algorithm>
#include <numeric>

namespace lorimel {

std::vector<long double> countInTreesOfEveryState(const MechanismGraph& graph) {
    const std::int32_t n = graph.stateCount();
    std::vector<long double> counts(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (std::int32_t target = 1; target <= n; ++target)
        counts[static_cast<std::size_t>(target - 1)] = countInTrees(graph, target);
    return counts;
}

std::vector<long double> inTreesOfEveryState(const StateTreeRoute& route,
                                             const MechanismGraph& graph) {
    return route.inTrees ? *route.inTrees : countInTreesOfEveryState(graph);
}

StateTreeRoute chooseStateTreeRoute(const MechanismGraph& graph) {
    StateTreeRoute chosen;
    // A graph without links passes as well, since all_of holds on an empty range.
    const bool bothWays =
        std::all_of(graph.links().begin(), graph.links().end(),
                    [](const GraphLink& link) { return link.directions.size() == 2; });
    if (bothWays) {
        chosen.route = TreeRoute::DirectedSpanningTrees;
        return chosen;
    }
    const std::int32_t n = graph.stateCount();
    if (n <= StateTreeRoute::mostKeptStates) {
        chosen.inTrees = countInTreesOfEveryState(graph);
        const long double inTrees =
            std::accumulate(chosen.inTrees->begin(), chosen.inTrees->end(), 0.0L);
        // With in-trees totalling 30, up to 60 spanning trees are kept; 61 send the graph to the
        // search in parts.
        chosen.route = countGraphSpanningTrees(graph) <= 2 * inTrees ? TreeRoute::KeptSpanningTrees
                                                                     : TreeRoute::SearchedInParts;
        return chosen;
    }
    chosen.route = n <= StateTreeRoute::mostCountedStates ? TreeRoute::SearchedInParts
                                                          : TreeRoute::ListedInTrees;
    return chosen;
}

} // namespace lorimel
