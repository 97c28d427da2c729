#pragma once

#include "expressions/byte_sink.h"
#include "model/rate_field.h"
#include "model/transition.h"
#include "rate_law/equilibrium_segments.h"
#include "rate_law/step_selection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lorimel {

enum class RateLawVerificationOutcome {
    Verified,       // v matches the steady state for every set
    Differs,        // some set does not
    NotUnique,      // several closed classes: no one steady state to compare with
    CannotEvaluate, // the text cannot be read or run
};

// v of one set of rate constants and concentrations, from the text and from the steady state.
struct RateLawComparison {
    long double text = 0;
    long double steady = 0;
    bool matches = false;
};

struct RateLawVerificationReport {
    RateLawVerificationOutcome outcome = RateLawVerificationOutcome::Verified;
    std::size_t sets = 0;
    long double tolerance = 0;
    std::vector<RateLawComparison> comparisons;
    std::size_t closedClasses = 0;
    std::string problem;
    // Whether the steady state is the limit as the fast lines grow (a rapid-equilibrium law).
    bool fastLimit = false;
};

// Runs the text of RateLaw(K, C) that `writeText` hands to a sink for 5 random sets of rate
// constants (one per line, log-uniform between 0.1 and 10, from a fixed seed) and
// concentrations (the same spread), and compares v with the net flux of the selected steps (or
// the weighted rates of the selected lines) in the steady state of the rate matrix, whose rates
// are each line's rate constant (its name's first line) times its concentrations. v matches when
// it differs by at most 1e-9 of the gross flux (the forward and reverse fluxes of the steps, or
// the lines' rates, added), so that a v near 0 is judged by the size of what cancels in it.
//
// With `segments`, the law of their fast lines at equilibrium is checked against the limit of
// the steady state as the fast lines' constants grow with their ratios fixed: the fast lines
// taken 10^6, 2 x 10^6 and 4 x 10^6 times and the three velocities extrapolated (Richardson's,
// exact to the third order in the inverse factor). A link that closes a cycle of fast links
// has its reverse constants set by detailed balance first, in the text's K as well.
RateLawVerificationReport verifyRateLaw(const std::function<void(ByteSink&)>& writeText,
                                        const TransitionList& transitions, std::int32_t stateCount,
                                        const RateVariables& variables,
                                        const StepSelection& selection,
                                        const EquilibriumSegments* segments = nullptr);

// The report as lines for a person: one per set, then "verified" or what differs.
std::string rateLawVerificationText(const RateLawVerificationReport& report);

} // namespace lorimel
