#pragma once

#include "session/workspace.h"

#include <optional>
#include <string>

namespace lorimel::cli {

// What the script of a mechanism takes at the least, known before any of it is made.
struct ScriptSize {
    long double bytes = 0;
    std::string trees; // how many trees the script is made of, in decimal
    const char* kind;  // what they are called: "patterns" or "in-trees"
};

// Where the trees can be counted (every step listed both ways: then each pattern is a tree
// toward every state, for both routes), a lower bound on the bytes of the script: every state
// has a term per tree, the product of the factors of the tree's links joined by '*', the terms
// joined by " + ". How many trees hold a link is its effective resistance times their number,
// and each link counts with the shorter factor of its two directions. Nothing otherwise.
std::optional<ScriptSize> leastScriptSize(const Workspace& workspace);

// The bytes of the --directed script's terms, for any mechanism of up to 100 states: the
// in-trees toward each state counted by the directed matrix-tree theorem, and how many of them
// hold each direction by the derivative of that count (Jacobi's formula), each direction with
// its factor's bytes. Nothing for more states.
std::optional<ScriptSize> leastDirectedScriptSize(const Workspace& workspace);

} // namespace lorimel::cli
