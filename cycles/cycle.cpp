/*
 * Lists the graph directions met going round a cycle one way or the other, and brings a cycle's
 * states into canonical order.
 */
#include "cycle.h"

#include <algorithm>

namespace lorimel {

std::vector<const GraphDirection*> cycleDirections(const MechanismGraph& graph, const Cycle& cycle,
                                                   bool plus) {
    const std::size_t size = cycle.states.size();
    std::vector<const GraphDirection*> directions;
    directions.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        // With 3 states the - way visits index pairs 0-2, 2-1, 1-0; the modulo keeps i = 0 from
        // reading index 3.
        const std::size_t from = plus ? i : (size - i) % size;
        const std::size_t to = plus ? (i + 1) % size : size - 1 - i;
        directions.push_back(graph.direction(cycle.states[from], cycle.states[to]));
    }
    return directions;
}

void canonicalCycleOrder(std::vector<std::int32_t>& states) {
    if (states.size() < 3)
        return;
    // For example, 5 2 7 3 rotates to 2 7 3 5, then turns to 2 5 3 7 because 5 < 7.
    std::rotate(states.begin(), std::min_element(states.begin(), states.end()), states.end());
    // The lowest state now leads; its neighbours are states[1] and states.back().
    if (states.back() < states[1])
        std::reverse(states.begin() + 1, states.end());
}

} // namespace lorimel
