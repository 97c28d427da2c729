#pragma once

#include "compact_elimination.h"
#include "expressions/byte_sink.h"
#include "script_printer.h"

namespace lorimel {

// Writes the compact script of the mechanism (the statements of eliminateStates) in the
// language of `printer`, as the statements are made.
CompactCounts writeCompactScript(ByteSink& sink, const TransitionList& transitions,
                                 std::int32_t stateCount, const ScriptPrinter& printer);

} // namespace lorimel
