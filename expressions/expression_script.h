#pragma once

#include "byte_sink.h"
#include "expression_builder.h"
#include "model/transition.h"
#include "term_source.h"

namespace lorimel {

class ScriptPrinter;

// The one writer of the expression script, for both routes and every printer: the header with
// one rate constant per line of `transitions`, the numerator of every state from the pieces of
// `terms`, the denominator and the fractions. The pieces are made on up to `threadLimit`
// threads (0: as many as the machine has, up to eight; 1: on the calling thread) when the work
// is large, and written in order as they are done, holding only a few at a time. A sink's
// failure (std::system_error) stops the work at once and passes on to the caller.
void writeTermsScript(ByteSink& sink, const TransitionList& transitions, TermSource& terms,
                      const ScriptPrinter& printer, unsigned threadLimit = 0);

// The threads writeTermsScript makes the pieces on for `work` (a TermSource's workSize).
unsigned scriptThreads(std::size_t work, unsigned threadLimit = 0);

} // namespace lorimel
