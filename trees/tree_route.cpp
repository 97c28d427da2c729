#include "tree_route.h"

#include "tree_count.h"

#include <algorithm>

namespace lorimel {

std::optional<long double> StateTreeRoute::inTreesInAll() const {
    if (!inTrees)
        return std::nullopt;
    long double all = 0;
    for (const long double count : *inTrees)
        all += count;
    return all;
}

std::vector<long double> countInTreesOfEveryState(const MechanismGraph& graph) {
    const std::int32_t n = graph.stateCount();
    std::vector<long double> counts(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (std::int32_t target = 1; target <= n; ++target)
        counts[static_cast<std::size_t>(target - 1)] = countInTrees(graph, target);
    return counts;
}

StateTreeRoute chooseStateTreeRoute(const MechanismGraph& graph) {
    StateTreeRoute chosen;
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
        const long double inTrees = *chosen.inTreesInAll();
        chosen.route = countGraphSpanningTrees(graph) <= 2 * inTrees ? TreeRoute::KeptSpanningTrees
                                                                     : TreeRoute::SearchedInParts;
        return chosen;
    }
    chosen.route = n <= StateTreeRoute::mostCountedStates ? TreeRoute::SearchedInParts
                                                          : TreeRoute::ListedInTrees;
    return chosen;
}

} // namespace lorimel
