#pragma once

#include "model/rate_field.h"
#include "model/reaction_step.h"
#include "model/transition.h"

#include <span>
#include <string>
#include <vector>

namespace lorimel {

class MechanismGraph;

// What a plot starts on before the user chooses: the velocity of a mechanism as a kineticist
// reads it, the formation of its first product.
//
// A file lists each step first in its forward direction, the way the reaction runs (1 2 k1*A,
// then 2 1 k2), so the line back of a step is the one that binds what the step releases. A
// product is a species that only such lines carry: every line that carries it runs against the
// direction in which the file first lists its pair of states. In the ordered bi-bi (A and B
// bind, P and Q leave) these are P and Q; a species that some forward line carries (A, B) is a
// substrate.

// The products of the mechanism in order of first appearance (RateVariables::species order).
// Where the file keeps its `steps`, a product is a species that some step forms and none
// consumes, in order of first appearance in the steps; a one-way step's product counts too.
std::vector<std::string> productSpecies(const TransitionList& transitions,
                                        const RateVariables& variables,
                                        std::span<const ReactionStep> steps = {});

// The selection a plot starts on: the first product whose formation the rate law can take (see
// selectSteps, which takes the same `steps`), or, for a mechanism without one, the first line's
// step "FROM:TO".
std::string defaultPlottedSelection(const MechanismGraph& graph, const TransitionList& transitions,
                                    const RateVariables& variables,
                                    std::span<const ReactionStep> steps = {});

} // namespace lorimel
