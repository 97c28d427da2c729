/*
 * Works on an index instead of the list: each transition is reduced to an ordered pair of states,
 * the index is sorted by pair, and a walk over it starts a new number wherever the pair changes.
 * Because the numbers are written back through the index, the list keeps its order.
 */
#include "link_numbering.h"

#include "support/magnitude.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

namespace lorimel {

namespace {

// The pair of a transition with the state of smaller magnitude first.
std::pair<std::int32_t, std::int32_t> linkPair(const Transition& transition) {
    if (magnitude(transition.fromState) > magnitude(transition.toState))
        return {transition.toState, transition.fromState};
    return {transition.fromState, transition.toState};
}

} // namespace

void numberLinks(TransitionList& transitions) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    pairs.reserve(transitions.size());
    for (const Transition& transition : transitions)
        pairs.push_back(linkPair(transition));

    std::vector<std::size_t> order(transitions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pairs[a] < pairs[b]; });

    std::int32_t link = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Equal pairs are neighbours after the sort, so comparing with the previous one suffices:
        // pairs (1,2), (2,3), (1,2) in the list get links 1, 2, 1.
        if (k == 0 || pairs[order[k]] != pairs[order[k - 1]])
            ++link;
        transitions[order[k]].link = link;
    }
}

} // namespace lorimel
