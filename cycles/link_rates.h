#pragma once

#include "model/mechanism_graph.h"
#include "model/rate_field.h"

#include <span>
#include <vector>

namespace lorimel {

// The rates of both directions of every link at given values, by position in
// MechanismGraph::links(): 0 where no line takes a direction.
struct LinkRates {
    std::vector<long double> up;   // from the link's lower state to its upper state
    std::vector<long double> down; // from its upper state to its lower state

    // The rate from `from` to the other state of the link at `link`.
    long double from(const GraphLink& graphLink, std::size_t link, std::int32_t state) const {
        return state == graphLink.lowerState ? up[link] : down[link];
    }
};

// Each line's rate is the value of its rate constant times the concentrations its field names
// (`variables` of the graph's transitions, constants and concentrations by their index there);
// the lines of one direction add.
LinkRates linkRates(const MechanismGraph& graph, const RateVariables& variables,
                    std::span<const double> constants, std::span<const double> concentrations);

} // namespace lorimel
