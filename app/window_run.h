#pragma once

#include "session/mechanism_session.h"
#include "session/workspace.h"

#include <optional>
#include <string>

namespace lorimel {

// The memory a Run in the window sets aside, in bytes: the pattern list, the Pattern panel's
// text and the script, which the panels hold once as bytes. Known only where the number of
// patterns is (every step listed both ways).
struct RunMemoryEstimate {
    long double patternList = 0;
    long double patternText = 0;
    long double script = 0;
    long double writer = 0; // the pieces of the script in the making, and the writer's threads
    long double total() const { return patternList + patternText + script + writer + fixed; }
    // What any Run takes besides: the generator's and the writer's tables, the heap's growth.
    static constexpr long double fixed = 0.15L * (1 << 20);
};
std::optional<RunMemoryEstimate> estimateRunMemory(const Workspace& workspace);

// Refuses a Run whose estimate does not fit the memory budget: raises MemoryBudgetExceeded (a
// std::bad_alloc) saying how many patterns the mechanism has. Returns that number where it is
// known.
std::optional<long double> checkWindowRunFitsMemory(const Workspace& workspace);

// Runs as runMechanism does, under the window's memory check (checkWindowRunFitsMemory), and
// writes the script into room set aside from the estimate, so that it is never copied as it
// grows. Requires a model (hasModel). On an error (memory) the workspace keeps the results of
// the previous Run.
RunTexts runMechanismInWindow(Workspace& workspace);

} // namespace lorimel
