#pragma once

#include "byte_sink.h"
#include "expression_builder.h"
#include "model/transition.h"

namespace lorimel {

// Writes the script `Expression(K)` from Terms already made for every state, through the one
// writer (writeScript) and its MATLAB printer. A state with no Term gets the numerator 0, and a
// Term without factors (the tree of a single state) is 1.
void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms);

} // namespace lorimel
