#pragma once

// Every form's steady-state share at the rapid-equilibrium limit, as text in the file's names.

#include "equilibrium_segments.h"

#include "model/transition.h"

#include <string>
#include <vector>

namespace lorimel {

// By state - 1, the sum E_i = w_i * S_I whose share of their total D is form i's steady-state
// fraction where the fast links stay at equilibrium: w_i the form's equilibrium weight
// (weightText) and S_I the in-tree sum into its segment I of the segments' graph, whose arcs
// are the slow lines between segments, each its rate field times its form's weight. The text
// takes the rate fields' names, `*`, `+` and parentheses; a dissociation step's unit forward
// constant is left out, and a segment no in-tree reaches has "0". This is the limit of the full
// steady state as the fast lines' constants grow with their ratios fixed.
std::vector<std::string> equilibriumFractionSums(const EquilibriumSegments& segments,
                                                 const TransitionList& transitions);

} // namespace lorimel
