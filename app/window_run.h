#pragma once

#include "model/workspace.h"

#include <optional>
#include <string>

namespace lorimel {

// What Run shows in the window: the Pattern List label's text, and the Pattern and Equations
// panels' texts as bytes (each byte the character of its code).
struct RunBytes {
    std::wstring count;
    std::string patterns;
    std::string script;
};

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
    static constexpr long double fixed = 0.3L * (1 << 20);
};
std::optional<RunMemoryEstimate> estimateRunMemory(const Workspace& workspace);

// Refuses a Run whose estimate does not fit the memory budget: raises MemoryBudgetExceeded (a
// std::bad_alloc) saying how many patterns the mechanism has. Returns that number where it is
// known.
std::optional<long double> checkWindowRunFitsMemory(const Workspace& workspace);

// Enumerates the patterns of the workspace's model, stores them as the generator's results and
// builds what the window shows, the script straight from the writer as bytes. Requires a model
// (hasModel). On an error (memory) the workspace keeps the results of the previous Run.
RunBytes runMechanismBytes(Workspace& workspace);

// The complete script from the directed trees, as bytes. The workspace is not changed.
std::string directedScriptBytes(const Workspace& workspace);

} // namespace lorimel
