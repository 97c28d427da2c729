#include "expression_builder.h"

#include "model/text_bytes.h"

#include <algorithm>

namespace lorimel {

std::uint64_t ExpressionBuilder::directionKey(std::int32_t from, std::int32_t to) {
    return (std::uint64_t{static_cast<std::uint32_t>(from)} << 32) | static_cast<std::uint32_t>(to);
}

ExpressionBuilder::ExpressionBuilder(const TransitionList& transitions, const PatternList& patterns,
                                     std::int32_t stateCount)
    : transitions_(transitions), patterns_(patterns), stateCount_(stateCount) {
    std::int32_t highestLink = 0;
    for (const Transition& transition : transitions_)
        highestLink = std::max(highestLink, transition.link);
    transitionsOfLink_.resize(static_cast<std::size_t>(highestLink) + 1);

    // Names of the lines of each direction, in file order.
    std::unordered_map<std::uint64_t, std::vector<std::string_view>> namesOfDirection;
    for (std::size_t position = 0; position < transitions_.size(); ++position) {
        const Transition& transition = transitions_[position];
        if (transition.link > 0)
            transitionsOfLink_[static_cast<std::size_t>(transition.link)].push_back(position);
        if (isState(transition.fromState) && isState(transition.toState) &&
            transition.fromState != transition.toState)
            namesOfDirection[directionKey(transition.fromState, transition.toState)].push_back(
                untilNul(transition.rateName));
    }
    for (const auto& [key, names] : namesOfDirection) {
        std::string factor;
        if (names.size() == 1) {
            factor = names.front();
        } else {
            factor = "(";
            for (std::size_t k = 0; k < names.size(); ++k) {
                if (k > 0)
                    factor += '+';
                factor += names[k];
            }
            factor += ')';
        }
        factorOfDirection_.emplace(key, std::move(factor));
    }

    directionsOfLink_.resize(transitionsOfLink_.size());
    for (std::size_t link = 1; link < transitionsOfLink_.size(); ++link) {
        auto& directions = directionsOfLink_[link];
        for (std::size_t position : transitionsOfLink_[link]) {
            const Transition& transition = transitions_[position];
            const std::int32_t from = transition.fromState;
            const std::int32_t to = transition.toState;
            if (!isState(from) || !isState(to) ||
                std::any_of(directions.begin(), directions.end(),
                            [&](const LinkDirection& d) { return d.from == from && d.to == to; }))
                continue;
            // A transition from a state to itself is never chosen and has no factor.
            const std::string_view factor =
                from == to ? std::string_view() : factorOfDirection_.at(directionKey(from, to));
            directions.push_back({from, to, factor});
        }
    }
}

} // namespace lorimel
