/*
 * Turns a mechanism's transitions into the states and labelled arrows of a diagram. Arrows between
 * different states come from a TransitionGraph; self-transitions, which it omits, are gathered
 * separately and appended after them.
 */
#include "mechanism_diagram.h"

#include "expressions/transition_graph.h"
#include "model/text_bytes.h"

#include <map>
#include <string_view>

namespace lorimel {

MechanismDiagram mechanismDiagram(const TransitionList& transitions, std::int32_t stateCount) {
    MechanismDiagram diagram;
    const TransitionGraph graph(transitions, stateCount);
    diagram.linkCount = graph.links().size();
    // A negative count would turn into a huge size here; clamped to 0 it reserves nothing, and the
    // loop below adds no states.
    diagram.states.reserve(static_cast<std::size_t>(std::max(stateCount, 0)));
    for (std::int32_t state = 1; state <= stateCount; ++state)
        diagram.states.push_back(DiagramState{state, false});

    // Self-transitions are left out of the graph; their names are gathered here, per state in
    // file order, to be written as the graph writes parallel transitions.
    std::map<std::int32_t, std::vector<std::string_view>> selfNames;
    for (const Transition& transition : transitions) {
        // States are numbered from 1, so state 3 sits at index 2; a number outside 1 to stateCount
        // marks nothing.
        for (std::int32_t state : {transition.fromState, transition.toState})
            if (state >= 1 && state <= stateCount)
                diagram.states[static_cast<std::size_t>(state - 1)].named = true;
        if (transition.fromState == transition.toState && transition.fromState >= 1 &&
            transition.fromState <= stateCount)
            selfNames[transition.fromState].push_back(untilNul(transition.rateName));
    }

    for (const GraphLink& link : graph.links())
        for (const GraphDirection& direction : link.directions)
            diagram.arrows.push_back(DiagramArrow{direction.step.from, direction.step.to,
                                                  direction.factor, link.number});
    // The map gives the states in ascending order. A single name is the label as it stands, such
    // as k1; two become (k1+k2). These arrows belong to no graph link and carry 0 as their link
    // number.
    for (const auto& [state, names] : selfNames) {
        std::string label;
        if (names.size() == 1) {
            label = names.front();
        } else {
            label = "(";
            for (std::size_t n = 0; n < names.size(); ++n)
                label.append(n > 0 ? "+" : "").append(names[n]);
            label += ')';
        }
        diagram.arrows.push_back(DiagramArrow{state, state, std::move(label), 0});
    }
    return diagram;
}

} // namespace lorimel
