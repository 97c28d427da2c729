#pragma once

#include "expressions/byte_sink.h"
#include "workspace.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimel {

class ScriptPrinter;

// What Open shows of a mechanism, as bytes (panel_texts.h).
struct OpenTexts {
    std::string input;
    std::string links;
    std::string kinetic;
};

// What Run shows, as bytes: the Pattern List label, the Pattern panel and the Equations panel.
struct RunTexts {
    std::string count;
    std::string patterns;
    std::string script;
};

// Parses, numbers and lays out the lines of a mechanism file and stores the new model in the
// workspace. Raises a standard error for a bad line (InvalidLine, StateOutOfRange) or a model
// too large for memory (std::bad_alloc); the workspace is then left exactly as it was.
OpenTexts openMechanism(Workspace& workspace, const std::vector<std::string>& lines);

// Whether a Run has anything to work on: a model with at least one state.
bool hasModel(const Workspace& workspace);

// Where the number of patterns can be known before enumerating them (every step listed both
// ways), refuses a Run whose patterns, and the script too when `holdsScript`, would not fit the
// memory budget: raises MemoryBudgetExceeded (a std::bad_alloc) saying how many patterns the
// mechanism has. Returns that number where it is known, for the generator, which then need not
// count them again.
std::optional<long double> checkRunFitsMemory(const Workspace& workspace, bool holdsScript);

// The patterns of the workspace's model, once checkRunFitsMemory has passed; the generator is
// handed the count of that check, or else trees' estimate, so that it need not count them.
PatternGenerator generatePatterns(const Workspace& workspace, bool holdsScript);

// Enumerates the patterns of the workspace's model, stores them as the generator's results and
// builds the three texts. Requires hasModel. On an error (memory) the workspace keeps the
// results of the previous Run.
RunTexts runMechanism(Workspace& workspace);

// Runs the pattern generator as runMechanism does and builds the count and pattern texts only;
// the script stays empty. Same guarantee as runMechanism.
RunTexts runMechanismPatterns(Workspace& workspace);

// Runs the pattern generator as runMechanism does and builds the count text only (the Pattern
// List label). Same guarantee as runMechanism.
std::string runMechanismCount(Workspace& workspace);

// Runs as runMechanism does, but hands the script to `sink` as it is made, without building
// its text or the other two. The generator's results are stored before the script is written.
void runMechanismScript(Workspace& workspace, ByteSink& sink);
// The same in the language and shape of `printer`.
void runMechanismScript(Workspace& workspace, ByteSink& sink, const ScriptPrinter& printer);

} // namespace lorimel
