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
// has a term per tree, the product of the factors of the tree's links joined by '*', the terms
// joined by " + ". How many trees hold a link is its effective resistance times their number,
// and each link counts with the shorter factor of its two directions. Nothing otherwise.
std::optional<ScriptSize> leastScriptSize(const Workspace& workspace);

} // namespace lorimel::cli
