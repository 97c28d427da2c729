#pragma once

#include "patterns/pattern_view.h"
#include "trees/in_tree_enumerator.h"

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace lorimel {

struct MechanismDiagram;

// Arrows drawn in the highlight colour, the others faded; empty draws the plain diagram.
struct DiagramHighlight {
    std::set<std::pair<std::int32_t, std::int32_t>> arrows; // (from, to)
    // The state a tree leads into, drawn in the highlight colour too.
    std::optional<std::int32_t> targetState;

    bool empty() const { return arrows.empty() && !targetState; }
};

// A pattern is a set of links, without direction: both arrows of each of its links.
DiagramHighlight patternHighlight(const MechanismDiagram& diagram, const PatternView& links);

// A directed tree: each of its steps in the direction it leads toward `target`.
DiagramHighlight treeHighlight(const InTree& tree, std::int32_t target);

} // namespace lorimel
