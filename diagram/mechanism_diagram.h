#pragma once

#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lorimel {

// A state of the diagram. A state that no line names lies below the highest state number
// only; it is drawn apart so that a mistyped state number shows at a glance.
struct DiagramState {
    std::int32_t number = 0;
    bool named = false;   // some line names the state
    std::string formName; // the enzyme form the file calls it (EA), or empty in a numbered file
};

// One arrow: a direction of a link, labelled with the rate-constant name of its transition or
// "(a+b)" when several lines give that direction, or a self-transition (from == to, link 0),
// which takes no part in the steady state.
struct DiagramArrow {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::string label;
    std::int32_t link = 0;
    // A fast direction's lines, at equilibrium where the rate law takes them; a direction of
    // fast and slow lines is two arrows, the fast one first.
    bool fast = false;

    bool selfTransition() const { return from == to; }
};

// What the diagram of a mechanism shows, before any layout.
struct MechanismDiagram {
    std::vector<DiagramState> states; // states 1..n in order
    // The directions of the links in ascending link order, each link's directions in the order
    // the file first gives them; then one self-transition arrow per state that has any.
    std::vector<DiagramArrow> arrows;
    std::size_t linkCount = 0;
    // The states that fast lines join, each group of two or more ascending, in order of their
    // lowest state; empty without fast lines.
    std::vector<std::vector<std::int32_t>> segments;
};

class MechanismGraph;

// The diagram of a mechanism's graph; `transitions` is the list it was built from (the names of
// its self-transitions). `formNames`, where the file names its forms, holds state s's name at
// s - 1; empty, the states are known by their numbers alone. `fastLine`, one entry per line
// where some lines are fast (1), marks their arrows and groups the states they join.
MechanismDiagram mechanismDiagram(const MechanismGraph& graph, const TransitionList& transitions,
                                  const std::vector<std::string>& formNames = {},
                                  std::span<const char> fastLine = {});

} // namespace lorimel
