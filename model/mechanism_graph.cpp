/*
 * Builds an indexed graph from a transition list in one pass over the lines, then derives what
 * depends on the finished links. The order matters: links are collected and given their factor
 * texts, then sorted, then the pair index is rebuilt, and only then are the directions per link
 * number filled, since they look links up through that index and hold views into the factor texts.
 * Copying therefore has to redo this last step, while lookups afterwards only read.
 */
#include "mechanism_graph.h"

#include "text_bytes.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace lorimel {

std::uint64_t MechanismGraph::pairKey(std::int32_t lower, std::int32_t upper) {
    // Going through uint32_t keeps a negative state from sign-extending into the other half. The
    // pair (2,5) gives 2 * 2^32 + 5 = 8589934597.
    return (std::uint64_t{static_cast<std::uint32_t>(lower)} << 32) |
           static_cast<std::uint32_t>(upper);
}

// named_ is sized from stateCount_, which works because stateCount_ is declared, and so
// initialized, first.
MechanismGraph::MechanismGraph(const TransitionList& transitions, std::int32_t stateCount)
    : stateCount_(std::max(stateCount, 0)), named_(static_cast<std::size_t>(stateCount_), 0) {
    auto isState = [&](std::int32_t state) { return state >= 1 && state <= stateCount_; };

    // The links in order of first appearance, each direction with its lines in file order.
    std::int32_t highestNumber = 0;
    for (std::size_t position = 0; position < transitions.size(); ++position) {
        const Transition& transition = transitions[position];
        highestNumber = std::max(highestNumber, transition.link);
        // Runs before the range check below, so a line with one state outside 1..n still marks its
        // other state as named.
        for (std::int32_t state : {transition.fromState, transition.toState}) {
            if (isState(state))
                named_[static_cast<std::size_t>(state - 1)] = 1;
        }
        if (!isState(transition.fromState) || !isState(transition.toState))
            continue;
        if (transition.fromState == transition.toState) {
            selfTransitions_.push_back(position);
            continue;
        }
        const std::int32_t lower = std::min(transition.fromState, transition.toState);
        const std::int32_t upper = std::max(transition.fromState, transition.toState);
        // links_.size() is the position a new link is about to take. For a known pair try_emplace
        // changes nothing, so the link keeps the number of its first line.
        auto [entry, added] = linkOfPair_.try_emplace(pairKey(lower, upper), links_.size());
        if (added)
            links_.push_back(GraphLink{transition.link, lower, upper, {}});
        GraphLink& link = links_[entry->second];
        const DirectedLink step{transition.fromState, transition.toState};
        auto known = std::find_if(link.directions.begin(), link.directions.end(),
                                  [&](const GraphDirection& d) { return d.step == step; });
        if (known == link.directions.end()) {
            link.directions.push_back(GraphDirection{step, {}, {}});
            known = link.directions.end() - 1;
        }
        known->transitions.push_back(position);
    }

    for (GraphLink& link : links_) {
        for (GraphDirection& direction : link.directions) {
            if (direction.transitions.size() == 1) {
                direction.factor = untilNul(transitions[direction.transitions.front()].rateName);
                continue;
            }
            direction.factor.assign(1, '(');
            for (std::size_t n = 0; n < direction.transitions.size(); ++n) {
                if (n > 0)
                    direction.factor += '+';
                direction.factor += untilNul(transitions[direction.transitions[n]].rateName);
            }
            direction.factor += ')';
        }
    }

    // Link numbers follow the order of the pairs; the pair decides between equal numbers of an
    // unnumbered list.
    std::stable_sort(links_.begin(), links_.end(), [](const GraphLink& x, const GraphLink& y) {
        return std::tie(x.number, x.lowerState, x.upperState) <
               std::tie(y.number, y.lowerState, y.upperState);
    });
    // The sort has moved the links, so the positions stored at first appearance no longer hold.
    // direction() relies on them, and buildLinkDirections() calls it.
    indexLinks();

    // The directions of each link number, as the lines' link fields give them.
    stepsOfNumber_.resize(static_cast<std::size_t>(highestNumber) + 1);
    for (const Transition& transition : transitions) {
        if (transition.link < 1 || !isState(transition.fromState) || !isState(transition.toState))
            continue;
        auto& steps = stepsOfNumber_[static_cast<std::size_t>(transition.link)];
        const DirectedLink step{transition.fromState, transition.toState};
        if (std::find(steps.begin(), steps.end(), step) == steps.end())
            steps.push_back(step);
    }
    // Has to follow the last change to links_, because the views it stores point into the factor
    // strings there.
    buildLinkDirections();
}

// directionsOfNumber_ is left out of the copied members: its views would still point into the
// strings of `other`. A move needs no such step, as the vector hands over its elements in place.
MechanismGraph::MechanismGraph(const MechanismGraph& other)
    : stateCount_(other.stateCount_), links_(other.links_), linkOfPair_(other.linkOfPair_),
      selfTransitions_(other.selfTransitions_), named_(other.named_),
      stepsOfNumber_(other.stepsOfNumber_) {
    buildLinkDirections();
}

MechanismGraph& MechanismGraph::operator=(const MechanismGraph& other) {
    if (this != &other) {
        // If copying throws, this graph is still unchanged; the move that follows cannot throw.
        MechanismGraph copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void MechanismGraph::indexLinks() {
    linkOfPair_.clear();
    for (std::size_t k = 0; k < links_.size(); ++k)
        linkOfPair_[pairKey(links_[k].lowerState, links_[k].upperState)] = k;
}

void MechanismGraph::buildLinkDirections() {
    directionsOfNumber_.assign(stepsOfNumber_.size(), {});
    for (std::size_t number = 0; number < stepsOfNumber_.size(); ++number) {
        for (const DirectedLink& step : stepsOfNumber_[number]) {
            // A transition from a state to itself is never chosen and has no factor.
            const GraphDirection* known = direction(step.from, step.to);
            directionsOfNumber_[number].push_back(
                {step.from, step.to, known ? std::string_view(known->factor) : std::string_view()});
        }
    }
}

const GraphDirection* MechanismGraph::direction(std::int32_t from, std::int32_t to) const {
    if (from == to)
        return nullptr;
    // Keys are stored with the lower state first, so both directions of a link find the same
    // entry.
    auto found = linkOfPair_.find(pairKey(std::min(from, to), std::max(from, to)));
    if (found == linkOfPair_.end())
        return nullptr;
    for (const GraphDirection& direction : links_[found->second].directions) {
        if (direction.step == DirectedLink{from, to})
            return &direction;
    }
    // The link exists, but its transitions run only the other way.
    return nullptr;
}

std::vector<const GraphDirection*> MechanismGraph::oneWayDirections() const {
    std::vector<const GraphDirection*> oneWay;
    for (const GraphLink& link : links_) {
        // A link holds at most two directions, so a single one means that its reverse is missing.
        // The returned pointers refer to links_ and last only as long as its elements do.
        if (link.directions.size() == 1)
            oneWay.push_back(&link.directions.front());
    }
    return oneWay;
}

} // namespace lorimel
