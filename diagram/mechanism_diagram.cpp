#include "mechanism_diagram.h"

#include "model/mechanism_graph.h"
#include "model/text_bytes.h"

#include <map>
#include <string_view>

namespace lorimel {

MechanismDiagram mechanismDiagram(const MechanismGraph& graph, const TransitionList& transitions,
                                  const std::vector<std::string>& formNames) {
    MechanismDiagram diagram;
    diagram.linkCount = graph.links().size();
    diagram.states.reserve(static_cast<std::size_t>(std::max(graph.stateCount(), 0)));
    for (std::int32_t state = 1; state <= graph.stateCount(); ++state) {
        const auto index = static_cast<std::size_t>(state - 1);
        diagram.states.push_back(DiagramState{state, graph.isNamed(state),
                                              index < formNames.size() ? formNames[index] : ""});
    }

    for (const GraphLink& link : graph.links())
        for (const GraphDirection& direction : link.directions)
            diagram.arrows.push_back(DiagramArrow{direction.step.from, direction.step.to,
                                                  direction.factor, link.number});

    // One loop per state, its names in file order written as parallel transitions are.
    std::map<std::int32_t, std::vector<std::string_view>> selfNames;
    for (std::size_t position : graph.selfTransitions())
        selfNames[transitions[position].fromState].push_back(
            untilNul(transitions[position].rateName));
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
