#pragma once

#include "model/workspace.h"

#include <string>

namespace lorimel {

// The expression script of the workspace's model from the in-trees of its directed transitions
// (complete also for one-way steps), as a panel text. Requires hasModel; the workspace is not
// changed. Raises std::bad_alloc (MemoryBudgetExceeded) when the trees would not fit in memory.
std::wstring directedScript(const Workspace& workspace);

} // namespace lorimel
