#pragma once

#include "rate_field.h"
#include "reaction_step.h"
#include "transition.h"

#include <vector>

namespace lorimel {

// The steps that numbered lines imply, one a line, one way each, for a format that writes each
// step's products (SBML). A numbered line names only the ligands it consumes; the file says
// what a line releases through the lines back, as the velocity of a species reads it: where
// every line of a link one way carries a ligand at the same power and no line the other way
// carries it, each line the other way releases it at that power. A ligand a link carries both
// ways or on some of its parallel lines only is released by none, and so is everything on a
// line from a state to itself. Step i is line i; its ligands are those it consumes, by species
// index, then those it releases.
std::vector<ReactionStep> impliedSteps(const TransitionList& transitions,
                                       const RateVariables& variables);

} // namespace lorimel
