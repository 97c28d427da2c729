#pragma once

#include "expressions/byte_sink.h"
#include "workspace.h"

#include <string>

namespace lorimel {

class ScriptPrinter;

// The expression script of the workspace's model from the in-trees of its directed transitions
// (complete also for one-way steps), as the bytes of a panel text. Requires hasModel; the
// workspace is not changed. Raises std::bad_alloc (MemoryBudgetExceeded) when the trees would
// not fit in memory.
std::string directedScript(const Workspace& workspace);

// The same script, handed to `sink` as it is written.
void writeDirectedScript(const Workspace& workspace, ByteSink& sink);
// The same in the language and shape of `printer`.
void writeDirectedScript(const Workspace& workspace, ByteSink& sink, const ScriptPrinter& printer);

} // namespace lorimel
