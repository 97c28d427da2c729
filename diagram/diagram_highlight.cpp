/*
 * Collects the (from, to) pairs of the arrows to highlight, from a pattern's links or a tree's
 * steps.
 */
#include "diagram_highlight.h"

#include "mechanism_diagram.h"

#include <algorithm>

namespace lorimel {

DiagramHighlight patternHighlight(const MechanismDiagram& diagram, const PatternView& links) {
    DiagramHighlight highlight;
    for (const DiagramArrow& arrow : diagram.arrows)
        if (!arrow.selfTransition() &&
            std::find(links.begin(), links.end(), arrow.link) != links.end())
            highlight.arrows.emplace(arrow.from, arrow.to);
    return highlight;
}

DiagramHighlight treeHighlight(const InTree& tree, std::int32_t target) {
    DiagramHighlight highlight;
    // Set even for a tree without steps, which keeps the highlight from being empty().
    highlight.targetState = target;
    for (const InTreeStep& step : tree)
        highlight.arrows.emplace(step.direction->step.from, step.direction->step.to);
    return highlight;
}

} // namespace lorimel
