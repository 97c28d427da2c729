/*
 * Picks the RateLaw constructor by whether a step is marked fast, handing over equilibrium
 * segments only if one is.
 */
#include "file_rate_law.h"

#include "equilibrium_segments.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lorimel {

RateLaw fileRateLaw(const TransitionList& transitions, std::int32_t stateCount,
                    const RateVariables& variables, StepSelection selection,
                    std::span<const ReactionStep> steps) {
    // Also true for an empty `steps`.
    if (std::none_of(steps.begin(), steps.end(), [](const ReactionStep& s) { return s.fast; }))
        return RateLaw(transitions, stateCount, variables, std::move(selection));
    // Sized to all the lines before addFastSteps, which writes entries by line index.
    std::vector<char> fastLine(transitions.size(), 0);
    addFastSteps(fastLine, steps);
    const EquilibriumSegments segments =
        findEquilibriumSegments(transitions, stateCount, std::move(fastLine));
    return RateLaw(transitions, stateCount, variables, std::move(selection), segments);
}

} // namespace lorimel
