#pragma once

#include "model/mechanism_graph.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lorimel {

// The ways that yield the in-trees of every state of a graph.
enum class TreeRoute {
    // Every link goes both ways: the spanning trees, each directed toward every state.
    DirectedSpanningTrees,
    // The spanning trees listed once and kept, for each state, where they lead into it.
    KeptSpanningTrees,
    // Each state's in-tree search, cut into parts of exactly counted trees.
    SearchedInParts,
    // The in-trees of each state listed first, uncounted.
    ListedInTrees,
};

// The route chosen for a graph, and the in-trees of each state where the choice counted them.
struct StateTreeRoute {
    TreeRoute route = TreeRoute::ListedInTrees;
    // By state - 1, by the matrix-tree theorem (countInTrees); nothing where the choice did not
    // count them: every link both ways, or more than mostKeptStates states.
    std::optional<std::vector<long double>> inTrees;

    // The spanning trees serve for up to this many states: the generator's search, and a word
    // of targets per tree.
    static constexpr std::int32_t mostKeptStates = 64;
    // The in-trees are counted before the writing (a dense determinant per state) for up to this
    // many states; past it they are listed first.
    static constexpr std::int32_t mostCountedStates = 100;
};

// Chooses the route for the graph, the one choice that the directed script writer and
// forEachStateTree follow. Every link both ways: the spanning trees directed. Else, up to
// mostKeptStates states, the spanning trees kept where they number at most twice the in-trees of
// all states together (a spanning tree costs a few steps per state, an in-tree found by the
// search about as much as a spanning tree for every state; measured, the two break even near
// 1.5 to 2); else, up to mostCountedStates, the search in parts; past that the in-trees listed.
StateTreeRoute chooseStateTreeRoute(const MechanismGraph& graph);

// The in-trees into each state, by state - 1 (countInTrees).
std::vector<long double> countInTreesOfEveryState(const MechanismGraph& graph);

// The same counts: the route's where its choice made them, else counted now.
std::vector<long double> inTreesOfEveryState(const StateTreeRoute& route,
                                             const MechanismGraph& graph);

} // namespace lorimel
