#pragma once

#include "direct_toward_state.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimel {

// One direction of a link with its factor text: the rate-constant name of its transition, or
// "(a+b)" when several lines give the same direction (names in file order).
struct GraphDirection {
    DirectedLink step;
    std::string factor;
};

// A link between two different states: its link number and the directions its transitions take,
// in the order in which each direction first stands in the file.
struct GraphLink {
    std::int32_t number = 0;
    std::int32_t lowerState = 0;
    std::int32_t upperState = 0;
    std::vector<GraphDirection> directions; // one or two
};

// The state graph of a numbered transition list over states 1..n: the links between different
// states with their directions. Transitions from a state to itself and those with a state
// outside 1..n take no part.
class TransitionGraph {
public:
    TransitionGraph(const TransitionList& transitions, std::int32_t stateCount);

    std::int32_t stateCount() const { return stateCount_; }
    // In ascending order of link number.
    const std::vector<GraphLink>& links() const { return links_; }

    // The direction from `from` to `to`, or nullptr when no transition takes it.
    const GraphDirection* direction(std::int32_t from, std::int32_t to) const;

    // The directions whose reverse no transition takes, in ascending link order.
    std::vector<const GraphDirection*> oneWayDirections() const;

private:
    static std::uint64_t pairKey(std::int32_t lower, std::int32_t upper);

    std::int32_t stateCount_;
    std::vector<GraphLink> links_;
    std::unordered_map<std::uint64_t, std::size_t> linkOfPair_;
};

} // namespace lorimel
