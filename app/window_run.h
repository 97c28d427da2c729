#pragma once

#include "session/mechanism_session.h"
#include "session/script_estimate.h"
#include "session/workspace.h"

#include <optional>
#include <string>

namespace lorimel {

// Refuses a Run whose estimate (estimateRunMemory) does not fit the memory budget: raises
// MemoryBudgetExceeded (a std::bad_alloc) saying how many patterns the mechanism has. Returns that
// number where it is known.
std::optional<long double> checkWindowRunFitsMemory(const Workspace& workspace);

// Runs as runMechanism does, under the window's memory check (checkWindowRunFitsMemory), and
// writes the script into room set aside from the estimate, so that it is never copied as it
// grows. Requires a model (hasModel). On an error (memory) the workspace keeps the results of
// the previous Run.
RunTexts runMechanismInWindow(Workspace& workspace);

} // namespace lorimel
