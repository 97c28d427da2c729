#pragma once

#include "rate_law.h"

#include "model/reaction_step.h"

#include <cstdint>
#include <span>

namespace lorimel {

// The rate law of a velocity as the mechanism file itself reads: with the steps the file marks
// fast at equilibrium (a reaction file's `fast` steps), the ordinary steady-state law where it
// marks none. What the plots, the viewer's pages and the fit derive. Raises what the RateLaw
// constructors raise, RapidEquilibriumError among them where the fast steps leave the velocity
// open or no line is slow.
RateLaw fileRateLaw(const TransitionList& transitions, std::int32_t stateCount,
                    const RateVariables& variables, StepSelection selection,
                    std::span<const ReactionStep> steps);

} // namespace lorimel
