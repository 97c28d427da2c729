#include "direct_toward_state.h"

#include <algorithm>

namespace lorimel {

EdgeList directTowardState(EdgeList& candidates, std::int32_t target) {
    std::int32_t highest = target;
    for (const DirectedLink& link : candidates)
        highest = std::max({highest, link.from, link.to});
    // A state is attached once a chosen link leaves it. The target never is: no candidate
    // leaves it.
    std::vector<char> attached(static_cast<std::size_t>(std::max(highest, 0)) + 1, 0);
    auto isAttached = [&](std::int32_t state) {
        return state >= 0 && attached[static_cast<std::size_t>(state)] != 0;
    };

    EdgeList chosen;
    // Moves the remaining candidates into `into`, in their order; after the first phase only
    // those whose from-state is not attached at that moment.
    auto moveLinksInto = [&](std::int32_t into, bool onlyUnattached) {
        auto kept = candidates.begin();
        for (const DirectedLink& link : candidates) {
            if (link.to == into && !(onlyUnattached && isAttached(link.from))) {
                chosen.push_back(link);
                if (link.from >= 0)
                    attached[static_cast<std::size_t>(link.from)] = 1;
            } else {
                *kept++ = link;
            }
        }
        candidates.erase(kept, candidates.end());
    };

    moveLinksInto(target, false);
    while (!candidates.empty()) {
        auto leaving =
            std::find_if(candidates.begin(), candidates.end(),
                         [&](const DirectedLink& link) { return isAttached(link.from); });
        if (leaving == candidates.end())
            break; // the rest cannot be reached from the target: no tree into it
        const std::int32_t state = leaving->from;
        candidates.erase(leaving);
        moveLinksInto(state, true);
    }
    candidates.clear();
    return chosen;
}

} // namespace lorimel
