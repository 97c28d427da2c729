/*
 * Turns a graph's list of links into one neighbour list per state, then finds the link joining two
 * states by binary search in the first state's list. The search depends on the ascending order
 * that building leaves, so a list changed afterwards must stay sorted by state.
 */
#include "state_neighbours.h"

#include <algorithm>

namespace lorimel {

std::vector<std::vector<Neighbour>> stateNeighbours(const MechanismGraph& graph) {
    std::vector<std::vector<Neighbour>> neighbours(static_cast<std::size_t>(graph.stateCount()));
    const std::vector<GraphLink>& links = graph.links();
    for (std::size_t position = 0; position < links.size(); ++position) {
        // Each link is entered from both ends: one at position 3 between states 2 and 5 puts {5,
        // 3} in slot 1 and {2, 3} in slot 4.
        const GraphLink& link = links[position];
        neighbours[static_cast<std::size_t>(link.lowerState - 1)].push_back(
            {link.upperState, position});
        neighbours[static_cast<std::size_t>(link.upperState - 1)].push_back(
            {link.lowerState, position});
    }
    for (std::vector<Neighbour>& list : neighbours)
        std::sort(list.begin(), list.end(),
                  [](const Neighbour& x, const Neighbour& y) { return x.state < y.state; });
    return neighbours;
}

std::size_t linkBetween(const std::vector<std::vector<Neighbour>>& neighbours, std::int32_t a,
                        std::int32_t b) {
    const std::vector<Neighbour>& list = neighbours[static_cast<std::size_t>(a - 1)];
    const auto found = std::lower_bound(
        list.begin(), list.end(), b,
        [](const Neighbour& neighbour, std::int32_t state) { return neighbour.state < state; });
    return found->link;
}

} // namespace lorimel
