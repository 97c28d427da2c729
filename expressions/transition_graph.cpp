/*
 * Folds a transition list into one link per unordered pair of states and answers lookups by pair.
 * The constructor groups the transitions by pair and direction, joins the names of each direction
 * into its factor, then sorts the links. linkOfPair_ holds positions in links_, so the two must
 * change together. The pointers that the queries return point into links_ and do not outlive it.
 */
#include "transition_graph.h"

#include "model/text_bytes.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace lorimel {

// The lower state fills the high 32 bits: the pair (2, 5) gives 2 * 2^32 + 5. Callers pass the
// smaller state first, so that both directions share one key.
std::uint64_t TransitionGraph::pairKey(std::int32_t lower, std::int32_t upper) {
    return (std::uint64_t{static_cast<std::uint32_t>(lower)} << 32) |
           static_cast<std::uint32_t>(upper);
}

TransitionGraph::TransitionGraph(const TransitionList& transitions, std::int32_t stateCount)
    : stateCount_(stateCount) {
    auto isState = [&](std::int32_t state) { return state >= 1 && state <= stateCount_; };

    // The names of each direction in file order; the links in order of first appearance.
    std::vector<std::vector<std::vector<std::string_view>>> namesOfDirection;
    for (const Transition& transition : transitions) {
        if (!isState(transition.fromState) || !isState(transition.toState) ||
            transition.fromState == transition.toState)
            continue;
        const std::int32_t lower = std::min(transition.fromState, transition.toState);
        const std::int32_t upper = std::max(transition.fromState, transition.toState);
        // links_.size() is the position a new link is about to get. The first transition of a pair
        // sets the link's number; later ones only add directions or names.
        auto [entry, added] = linkOfPair_.try_emplace(pairKey(lower, upper), links_.size());
        if (added) {
            links_.push_back(GraphLink{transition.link, lower, upper, {}});
            namesOfDirection.emplace_back();
        }
        GraphLink& link = links_[entry->second];
        const DirectedLink step{transition.fromState, transition.toState};
        auto known = std::find_if(link.directions.begin(), link.directions.end(),
                                  [&](const GraphDirection& d) { return d.step == step; });
        // Taken before push_back can invalidate `known`; for a new direction it equals the old
        // size, which is where the direction lands.
        const auto slot = static_cast<std::size_t>(known - link.directions.begin());
        if (known == link.directions.end()) {
            link.directions.push_back(GraphDirection{step, {}});
            namesOfDirection[entry->second].emplace_back();
        }
        namesOfDirection[entry->second][slot].push_back(untilNul(transition.rateName));
    }

    for (std::size_t k = 0; k < links_.size(); ++k) {
        for (std::size_t d = 0; d < links_[k].directions.size(); ++d) {
            const std::vector<std::string_view>& names = namesOfDirection[k][d];
            std::string& factor = links_[k].directions[d].factor;
            if (names.size() == 1) {
                factor = names.front();
                continue;
            }
            // The brackets keep a sum whole when it stands as one factor of a product.
            factor.assign(1, '(');
            for (std::size_t n = 0; n < names.size(); ++n) {
                if (n > 0)
                    factor += '+';
                factor += names[n];
            }
            factor += ')';
        }
    }

    // Link numbers follow the order of the pairs; the pair decides between equal numbers of an
    // unnumbered list.
    std::vector<std::size_t> order(links_.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const GraphLink& x = links_[a];
        const GraphLink& y = links_[b];
        return std::tie(x.number, x.lowerState, x.upperState) <
               std::tie(y.number, y.lowerState, y.upperState);
    });
    std::vector<GraphLink> sorted;
    sorted.reserve(links_.size());
    for (std::size_t k : order)
        sorted.push_back(std::move(links_[k]));
    links_ = std::move(sorted);
    // The stored positions still follow first appearance, so each is overwritten with the sorted
    // one.
    for (std::size_t k = 0; k < links_.size(); ++k)
        linkOfPair_[pairKey(links_[k].lowerState, links_[k].upperState)] = k;
}

const GraphDirection* TransitionGraph::direction(std::int32_t from, std::int32_t to) const {
    // Equal states or a state outside 1..n find no entry, because the constructor skips such
    // transitions.
    auto found = linkOfPair_.find(pairKey(std::min(from, to), std::max(from, to)));
    if (found == linkOfPair_.end())
        return nullptr;
    for (const GraphDirection& direction : links_[found->second].directions) {
        if (direction.step == DirectedLink{from, to})
            return &direction;
    }
    return nullptr;
}

std::vector<const GraphDirection*> TransitionGraph::oneWayDirections() const {
    std::vector<const GraphDirection*> oneWay;
    for (const GraphLink& link : links_) {
        // A link has at least one direction and at most two, so a single one means that the
        // reverse is absent.
        if (link.directions.size() == 1)
            oneWay.push_back(&link.directions.front());
    }
    return oneWay;
}

} // namespace lorimel
