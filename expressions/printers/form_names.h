#pragma once

#include "model/rate_field.h"
#include "model/transition.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimel {

// What the output forms know of a mechanism's names beyond its rate fields as written.
struct FormNames {
    // Where a rate field carries concentrations (k1*A) and every field reads as a rate constant
    // times concentrations: the constants and species as the rate law reads them. The forms then
    // take K (one entry per line; a name on several lines takes its first line's value) and C
    // (the concentrations, species in order of first appearance). Else nothing: each rate field
    // is one name.
    std::optional<RateVariables> rates;
    // The name of state s at states[s - 1], where the file names its states; else empty.
    std::vector<std::string> states;
};

// The names of a mechanism for the forms: its rate fields read by readRateVariables when one
// carries concentrations, and the given state names.
FormNames formNames(const TransitionList& transitions, std::vector<std::string> stateNames);

} // namespace lorimel
