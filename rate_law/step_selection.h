#pragma once

#include "model/mechanism_graph.h"
#include "model/rate_field.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A step whose net flux, from `from` to `to`, the rate law adds `weight` times.
struct SelectedStep {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint32_t weight = 1;

    friend bool operator==(const SelectedStep&, const SelectedStep&) = default;
};

// What the velocity is of: a step FROM:TO, a sum FROM:TO,FROM:TO,... or the formation of a
// species, and the steps it comes to.
struct StepSelection {
    std::string text;    // as the user gave it
    std::string species; // the species whose velocity it is; empty for steps
    std::vector<SelectedStep> steps;
};

// A selection that does not fit the mechanism: what() says why.
class StepSelectionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads `text` against the mechanism: digits:digits, several joined by commas, select steps
// (each between two different states 1..n that some line joins, in either direction); any other
// text names a species. A species P comes to the steps whose lines carry it: where the lines
// from a to b carry P^e (binding it) and those from b to a do not, P forms at e times the net
// flux from b to a. Raises StepSelectionError for a malformed STEP, an unknown state, a step the
// file does not hold, a species no line carries, and a step that carries the species both ways
// or on some of its parallel lines only.
StepSelection selectSteps(std::string_view text, const MechanismGraph& graph,
                          const TransitionList& transitions, const RateVariables& variables);

} // namespace lorimel
