#pragma once

#include "cli_options.h"
#include "opened_mechanism.h"

#include "model/rate_field.h"
#include "rate_law/equilibrium_segments.h"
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
    // Where some links are fast: their segments.
    std::optional<EquilibriumSegments> segments;
};

// Derives the rate law of the velocity `step` names, the argument of `option` (--rate-law,
// --parameters). On a fault it says what is wrong on `err` and returns the exit status instead:
// a malformed rate field or too many rate constants is "Invalid Input File" (exit 1), a step
// that does not fit the mechanism a usage error (exit 2), memory that runs out "Not Enough
// Memory" (exit 1). With `fastLinks` (--rapid-equilibrium's text) the law takes those links at
// equilibrium; links that do not fit, a velocity they leave open and a mechanism of fast links
// only (its equilibrium shares then said) are usage errors (exit 2).
int deriveRateLaw(const OpenedMechanism& mechanism, const std::string& step, const char* option,
                  DerivedRateLaw& derived, std::FILE* err,
                  const std::optional<std::string>& fastLinks = std::nullopt);

// The segments of the fast lines: the links of `fastLinks` (--rapid-equilibrium's text) and the
// file's steps marked fast; none where neither is. Links that do not fit are a usage error
// (exit 2) said on `err`.
int readEquilibriumSegments(const OpenedMechanism& mechanism,
                            const std::optional<std::string>& fastLinks,
                            std::optional<EquilibriumSegments>& segments, std::FILE* err);

// --rapid-equilibrium's text, where it is given.
std::optional<std::string> fastLinksOf(const CliOptions& options);

} // namespace lorimel::cli
