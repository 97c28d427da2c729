#pragma once

#include "directed_link.h"
#include "transition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimel {

// One direction of a link: the lines that take it and its factor text, the rate-constant name
// of its one line, or "(a+b)" when several lines take it (names in file order, each up to its
// first NUL byte).
struct GraphDirection {
    DirectedLink step;
    std::string factor;
    std::vector<std::size_t> transitions; // positions in the TransitionList, in file order
};

// A link between two different states: its link number and the directions its transitions take,
// in the order in which each direction first stands in the file.
struct GraphLink {
    std::int32_t number = 0;
    std::int32_t lowerState = 0;
    std::int32_t upperState = 0;
    std::vector<GraphDirection> directions; // one or two
};

// A direction as a pattern's link number reaches it, with the factor it gives a Term.
struct LinkDirection {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::string_view factor; // empty for a transition from a state to itself
};

// For each link number, its directions between states 1..n, each once, in the order of their
// first line in the file: those of the pattern route's links.
using LinkDirections = std::vector<std::vector<LinkDirection>>;

// The mechanism as one graph over states 1..n, built once from a numbered transition list and
// read by both routes, the verifier and the writers: the links between different states with
// their directions and factors, the transitions from a state to themselves, and which states
// any line names. Transitions with a state outside 1..n take no part.
class MechanismGraph {
public:
    MechanismGraph() = default;
    MechanismGraph(const TransitionList& transitions, std::int32_t stateCount);
    MechanismGraph(const MechanismGraph& other);
    MechanismGraph& operator=(const MechanismGraph& other);
    MechanismGraph(MechanismGraph&&) noexcept = default;
    MechanismGraph& operator=(MechanismGraph&&) noexcept = default;

    std::int32_t stateCount() const { return stateCount_; }
    // In ascending order of link number (the pair decides between equal numbers).
    const std::vector<GraphLink>& links() const { return links_; }

    // The direction from `from` to `to`, or nullptr when no transition takes it.
    const GraphDirection* direction(std::int32_t from, std::int32_t to) const;

    // The directions whose reverse no transition takes, in ascending link order.
    std::vector<const GraphDirection*> oneWayDirections() const;

    // Positions in the TransitionList of the transitions from a state 1..n to itself.
    const std::vector<std::size_t>& selfTransitions() const { return selfTransitions_; }

    // Whether any line names `state` (1..n) as its from-state or its to-state.
    bool isNamed(std::int32_t state) const {
        return state >= 1 && state <= stateCount_ && named_[static_cast<std::size_t>(state - 1)];
    }

    // The directions of each link number as the transitions' `link` fields give them, self
    // transitions included, for the pattern route's TreeDirector. For a list numbered by
    // numberLinks these are the directions of links().
    const LinkDirections& linkDirections() const { return directionsOfNumber_; }

private:
    static std::uint64_t pairKey(std::int32_t lower, std::int32_t upper);
    void indexLinks();
    void buildLinkDirections();

    std::int32_t stateCount_ = 0;
    std::vector<GraphLink> links_;
    std::unordered_map<std::uint64_t, std::size_t> linkOfPair_;
    std::vector<std::size_t> selfTransitions_;
    std::vector<char> named_;
    // For each link number, the from- and to-state of its directions (factors point into
    // links_, and are pointed again after a copy).
    std::vector<std::vector<DirectedLink>> stepsOfNumber_;
    LinkDirections directionsOfNumber_;
};

} // namespace lorimel
