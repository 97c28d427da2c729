#pragma once

#include "expressions/expression_builder.h"
#include "expressions/reference/direct_toward_state.h"
#include "model/transition.h"
#include "patterns/pattern.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorimel {

// One entry per state 1..n: positions in the PatternList of the patterns that reach the state,
// each pattern once, in PatternList order.
using StatePatternLists = std::vector<std::vector<std::size_t>>;

// The terms of one Run computed the literal way, materialised state by state: the patterns that
// reach each state, the candidate links of a pattern, and the Terms of every state. Only the
// tests and benchmarks use it, to check and measure the streamed script against. Holds
// references to its inputs, which must outlive it.
class LiteralTerms {
public:
    LiteralTerms(const TransitionList& transitions, const PatternList& patterns,
                 std::int32_t stateCount);

    // For each state t, the patterns with a link whose transitions include one into t.
    StatePatternLists statePatterns() const;

    // For each state, one Term per pattern of its list that forms a complete tree into the
    // state (one factor per link, every factor leading toward it). A pattern that one-way steps
    // keep from being directed so gives no Term for that state.
    StateTerms stateTerms(const StatePatternLists& lists) const;

    // The candidate links of a pattern for state t: the transitions of its links in both
    // directions, each direction once, without those that leave t.
    EdgeList collectCandidates(PatternView pattern, std::int32_t target) const;

    // For each link number, its directions between states of the mechanism, as
    // collectCandidates finds them, for a TreeDirector.
    const LinkDirections& linkDirections() const { return directionsOfLink_; }

private:
    bool isState(std::int32_t state) const { return state >= 1 && state <= stateCount_; }
    bool strictlyAscending() const;

    const TransitionList& transitions_;
    const PatternList& patterns_;
    std::int32_t stateCount_;
    // For each link number, the positions of its transitions in file order.
    std::vector<std::vector<std::size_t>> transitionsOfLink_;
    // For each direction between two different states, the factor text.
    std::vector<std::string> factors_;
    LinkDirections directionsOfLink_;
};

} // namespace lorimel
