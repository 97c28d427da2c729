#pragma once

#include "expressions/byte_sink.h"
#include "model/transition.h"
#include "trees/term.h"

namespace lorimel {

class ScriptPrinter;

// Writes the script `Expression(K)` from Terms already made for every state, through the one
// writer of the script (writeTermsScript), on the calling thread: one `name = K(i)` line per
// transition in list order, then the numerator of every state from its Terms, the denominator
// and the fractions. A state with no Term gets the numerator 0, and a Term without factors (the
// tree of a single state) is 1. The tests write the materialised reference terms with it.
void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms);
// The same in the language and shape of `printer`.
void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms, const ScriptPrinter& printer);

} // namespace lorimel
