#pragma once

#include "expression_builder.h"
#include "model/transition.h"
#include "script_sink.h"

namespace lorimel {

class ScriptPrinter;

// Writes the script `Expression(K)`: one `name = K(i)` line per transition in list order, then
// the numerator of every state from its Terms, the denominator and the fractions. A state with
// no Term gets the numerator 0, and a Term without factors (the tree of a single state) is 1.
void writeExpressionScript(ScriptSink& sink, const TransitionList& transitions,
                           const StateTerms& terms);
// The same in the language and shape of `printer`.
void writeExpressionScript(ScriptSink& sink, const TransitionList& transitions,
                           const StateTerms& terms, const ScriptPrinter& printer);

} // namespace lorimel
