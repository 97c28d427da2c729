#include "literal_terms.h"

#include "model/text_bytes.h"
#include "trees/tree_director.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace lorimel {

LiteralTerms::LiteralTerms(const TransitionList& transitions, const PatternList& patterns,
                           std::int32_t stateCount)
    : transitions_(transitions), patterns_(patterns), stateCount_(stateCount) {
    std::int32_t highestLink = 0;
    for (const Transition& transition : transitions_)
        highestLink = std::max(highestLink, transition.link);
    // Link numbers start at 1 and serve as indexes, so slot 0 stays empty.
    transitionsOfLink_.resize(static_cast<std::size_t>(highestLink) + 1);

    // Names of the lines of each direction, in file order.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::string_view>> names;
    for (std::size_t position = 0; position < transitions_.size(); ++position) {
        const Transition& transition = transitions_[position];
        if (transition.link > 0)
            transitionsOfLink_[static_cast<std::size_t>(transition.link)].push_back(position);
        // Only these lines get a factor. The lookup with at() further down relies on the same
        // conditions and would throw for a direction left out here.
        if (isState(transition.fromState) && isState(transition.toState) &&
            transition.fromState != transition.toState)
            names[{transition.fromState, transition.toState}].push_back(
                untilNul(transition.rateName));
    }
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> factorOf;
    factors_.reserve(names.size());
    for (const auto& [direction, list] : names) {
        std::string factor;
        // A sole line k1 gives the factor k1, while parallel lines k1 and k3 give (k1+k3). The
        // brackets keep the sum together when factors are multiplied.
        if (list.size() == 1) {
            factor = list.front();
        } else {
            factor = "(";
            for (std::size_t k = 0; k < list.size(); ++k)
                factor.append(k > 0 ? "+" : "").append(list[k]);
            factor += ')';
        }
        factorOf.emplace(direction, factors_.size());
        factors_.push_back(std::move(factor));
    }

    // Comes after the factors are finished, because `factor` below is a view into the strings of
    // `factors_` and growing that vector could move them.
    directionsOfLink_.resize(transitionsOfLink_.size());
    for (std::size_t link = 1; link < transitionsOfLink_.size(); ++link) {
        auto& directions = directionsOfLink_[link];
        for (std::size_t position : transitionsOfLink_[link]) {
            const Transition& transition = transitions_[position];
            const std::int32_t from = transition.fromState;
            const std::int32_t to = transition.toState;
            // Parallel lines add their direction once, at the place of the first of them, since
            // the factor already sums them all.
            if (!isState(from) || !isState(to) ||
                std::any_of(directions.begin(), directions.end(),
                            [&](const LinkDirection& d) { return d.from == from && d.to == to; }))
                continue;
            // A transition from a state to itself is never chosen and has no factor.
            const std::string_view factor =
                from == to ? std::string_view()
                           : std::string_view(factors_[factorOf.at({from, to})]);
            directions.push_back({from, to, factor});
        }
    }
}

// Comparing neighbours is enough: if each pattern is strictly below the next, no two in the whole
// list are equal. {1,2} before {1,3} passes, {1} before {1} does not, and a list of none or one
// passes.
bool LiteralTerms::strictlyAscending() const {
    for (std::size_t index = 1; index < patterns_.size(); ++index) {
        if (!std::ranges::lexicographical_compare(patterns_[index - 1], patterns_[index]))
            return false;
    }
    return true;
}

// Entering a state is only a first filter. Whether a pattern really forms a tree into that state
// is settled in stateTerms.
StatePatternLists LiteralTerms::statePatterns() const {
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
    // The sets copy whole patterns, so they are created only when a repeat is possible.
    std::vector<std::set<Pattern>> seen(mayRepeat ? n : 0);
    // patterns_.size() is no valid index, so at the start no state looks as if it already had the
    // current pattern.
    std::vector<std::size_t> lastAdded(n, patterns_.size());

    for (std::size_t index = 0; index < patterns_.size(); ++index) {
        const PatternView pattern = patterns_[index];
        // Adds the current pattern to a state's list at most once. If links 1-2 and 2-3 both run
        // both ways, state 2 is entered through each; the second call finds lastAdded equal to
        // `index` and returns. The set, when in use, also drops an equal pattern stored under
        // another index.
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
            // A link number without a slot has no transitions, so it enters no state and is passed
            // over.
            if (link < 1 || static_cast<std::size_t>(link) >= statesEnteredBy.size())
                continue;
            for (std::int32_t state : statesEnteredBy[static_cast<std::size_t>(link)])
                reach(state);
        }
    }
    return lists;
}

// Lists the directions of a pattern's links that could lead toward `target`: links in pattern
// order, each link's directions in file order. Those leaving the target are omitted, as
// directTowardState expects.
EdgeList LiteralTerms::collectCandidates(PatternView pattern, std::int32_t target) const {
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
            // The search starts at the first candidate of the current link, so parallel lines
            // collapse within their link without rescanning the earlier ones.
            if (std::find(candidates.begin() + static_cast<std::ptrdiff_t>(firstOfLink),
                          candidates.end(), direction) == candidates.end())
                candidates.push_back(direction);
        }
    }
    return candidates;
}

StateTerms LiteralTerms::stateTerms(const StatePatternLists& lists) const {
    StateTerms terms(lists.size());
    TreeDirector director(directionsOfLink_, stateCount_);
    for (std::size_t slot = 0; slot < lists.size(); ++slot) {
        const auto target = static_cast<std::int32_t>(slot + 1);
        for (std::size_t index : lists[slot]) {
            // termOf gives null when the pattern yields no term for this target. Such patterns are
            // skipped, so a state can end with fewer Terms than its list has entries; the rest
            // keep the order of the list.
            if (const Term* term = director.termOf(patterns_[index], target))
                terms[slot].push_back(*term);
        }
    }
    return terms;
}

} // namespace lorimel
