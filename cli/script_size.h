#pragma once

#include "model/workspace.h"

#include <optional>
#include <string>

namespace lorimel::cli {

// What the script of a mechanism takes at the least, known before any of it is made.
struct ScriptSize {
    long double bytes = 0;
    std::string patterns; // how many patterns (trees) the mechanism has, in decimal
};

// Where the trees can be counted (every step listed both ways: then each pattern is a tree
// toward every state, for both routes), a lower bound on the bytes of the script: every state
// has a term per pattern, each the product of one factor per link, at least the shortest
// rate-constant name each, joined by '*', the terms joined by " + ". Nothing otherwise.
std::optional<ScriptSize> leastScriptSize(const Workspace& workspace);

} // namespace lorimel::cli
