#pragma once

#include "workspace.h"

#include <optional>
#include <string>

namespace lorimel {

// The one home of what a Run or a script takes, known before any of it is made: the window's
// memory check, the session's memory check and the command line's disk check read it.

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
// The estimate for the mechanism's patterns as countSpanningTrees counts them; nothing where it
// cannot.
std::optional<RunMemoryEstimate> estimateRunMemory(const Workspace& workspace);
// The same for `patterns` patterns, however they are known.
RunMemoryEstimate estimateRunMemory(const Workspace& workspace, long double patterns);

// The bytes one pattern takes in the session's check: its links in the pattern list, and its
// script's characters (scriptCharactersPerPattern) as wide characters when `holdsScript`.
long double runBytesPerPattern(const Workspace& workspace, bool holdsScript);

// The characters one pattern adds to the script, by the session's estimate: a term of every
// state, with a factor and a separator per link.
long double scriptCharactersPerPattern(const Workspace& workspace);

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

} // namespace lorimel
