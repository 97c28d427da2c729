#include "expression_builder.h"

#include "model/text_bytes.h"

#include <algorithm>
#include <set>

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

StatePatternLists ExpressionBuilder::statePatterns() const {
    const auto n = static_cast<std::size_t>(std::max(stateCount_, 0));
    StatePatternLists lists(n);

    // The states that each link's transitions enter, each once.
    std::vector<std::vector<std::int32_t>> statesEnteredBy(transitionsOfLink_.size());
    for (std::size_t link = 1; link < transitionsOfLink_.size(); ++link) {
        for (std::size_t position : transitionsOfLink_[link]) {
            std::int32_t state = transitions_[position].toState;
            auto& entered = statesEnteredBy[link];
            if (isState(state) && std::find(entered.begin(), entered.end(), state) == entered.end())
                entered.push_back(state);
        }
    }

    // Only the single-link patterns of a two-state mechanism can repeat; the lists of larger
    // mechanisms are strictly ascending.
    const bool mayRepeat = !strictlyAscending();
    std::vector<std::set<Pattern>> seen(mayRepeat ? n : 0);
    std::vector<std::size_t> lastAdded(n, patterns_.size());

    for (std::size_t index = 0; index < patterns_.size(); ++index) {
        const PatternView pattern = patterns_[index];
        auto reach = [&](std::int32_t state) {
            const auto slot = static_cast<std::size_t>(state - 1);
            if (lastAdded[slot] == index)
                return;
            lastAdded[slot] = index;
            if (!mayRepeat || seen[slot].emplace(pattern.begin(), pattern.end()).second)
                lists[slot].push_back(index);
        };
        // The tree of a one-state mechanism has no links and leads into its only state.
        if (pattern.empty() && stateCount_ == 1)
            reach(1);
        for (std::int32_t link : pattern) {
            if (link < 1 || static_cast<std::size_t>(link) >= statesEnteredBy.size())
                continue;
            for (std::int32_t state : statesEnteredBy[static_cast<std::size_t>(link)])
                reach(state);
        }
    }
    return lists;
}

EdgeList ExpressionBuilder::collectCandidates(PatternView pattern, std::int32_t target) const {
    EdgeList candidates;
    for (std::int32_t link : pattern) {
        if (link < 1 || static_cast<std::size_t>(link) >= transitionsOfLink_.size())
            continue;
        const std::size_t firstOfLink = candidates.size();
        for (std::size_t position : transitionsOfLink_[static_cast<std::size_t>(link)]) {
            const Transition& transition = transitions_[position];
            if (transition.fromState == target || !isState(transition.fromState) ||
                !isState(transition.toState))
                continue;
            const DirectedLink direction{transition.fromState, transition.toState};
            if (std::find(candidates.begin() + static_cast<std::ptrdiff_t>(firstOfLink),
                          candidates.end(), direction) == candidates.end())
                candidates.push_back(direction);
        }
    }
    return candidates;
}

StateTerms ExpressionBuilder::stateTerms(const StatePatternLists& lists) const {
    StateTerms terms(lists.size());
    TreeDirector director(directionsOfLink_, stateCount_);
    for (std::size_t slot = 0; slot < lists.size(); ++slot) {
        const auto target = static_cast<std::int32_t>(slot + 1);
        for (std::size_t index : lists[slot]) {
            if (const Term* term = director.termOf(patterns_[index], target))
                terms[slot].push_back(*term);
        }
    }
    return terms;
}

} // namespace lorimel
