#pragma once

#include "byte_sink.h"
#include "model/transition.h"
#include "printers/script_printer.h"
#include "term_source.h"

namespace lorimel {

// The one writer of the expression script, for both routes and every printer: the header, one
// rate constant per line of `transitions`, the numerator of every state from the pieces of
// `terms`, the denominator and the fractions. The pieces are made on up to `threadLimit`
// threads (0: as many as the machine has, up to eight; 1: on the calling thread) when the work
// is large, and written in order as they are done, holding only a few at a time. A sink's
// failure (std::system_error) stops the work at once and passes on to the caller.
void writeScript(const ScriptPrinter& printer, const TransitionList& transitions,
                 TermSource& terms, ByteSink& sink, unsigned threadLimit = 0);

} // namespace lorimel
