#include "cycle.h"

#include <algorithm>

namespace lorimel {

void canonicalCycleOrder(std::vector<std::int32_t>& states) {
    if (states.size() < 3)
        return;
    std::rotate(states.begin(), std::min_element(states.begin(), states.end()), states.end());
    // The lowest state now leads; its neighbours are states[1] and states.back().
    if (states.back() < states[1])
        std::reverse(states.begin() + 1, states.end());
}

} // namespace lorimel
