#pragma once

#include "opened_mechanism.h"

#include "model/rate_field.h"
#include "rate_law/rate_law.h"
#include "rate_law/step_selection.h"

#include <cstdio>
#include <optional>
#include <string>

namespace lorimel::cli {

// The rate law of a velocity, as --rate-law and --parameters derive it.
struct DerivedRateLaw {
    RateVariables variables;
    StepSelection selection;
    std::optional<RateLaw> law;
};

// Derives the rate law of the velocity `step` names, the argument of `option` (--rate-law,
// --parameters). On a fault it says what is wrong on `err` and returns the exit status instead:
// a malformed rate field or too many rate constants is "Invalid Input File" (exit 1), a step
// that does not fit the mechanism a usage error (exit 2), memory that runs out "Not Enough
// Memory" (exit 1).
int deriveRateLaw(const OpenedMechanism& mechanism, const std::string& step, const char* option,
                  DerivedRateLaw& derived, std::FILE* err);

} // namespace lorimel::cli
