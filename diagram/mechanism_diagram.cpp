/*
 * Flattens a mechanism's graph into the plain lists of states, arrows and state groups that a
 * drawing needs. States come first, then the arrows of each link's directions, split in two where
 * fast and slow lines share a direction. The groups are worked out from those arrows, so that step
 * has to follow them. Self-transitions come from a separate list of the graph and are appended
 * last, merged into one loop per state.
 */
#include "mechanism_diagram.h"

#include "model/mechanism_graph.h"
#include "model/text_bytes.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace lorimel {

namespace {

// The label of some lines of one direction, as the graph writes a direction's factor.
std::string linesLabel(const TransitionList& transitions, const std::vector<std::size_t>& lines) {
    // Parentheses appear only around several names: k1 and k2 give "(k1+k2)", while k1 alone stays
    // "k1".
    std::string label = lines.size() > 1 ? "(" : "";
    for (std::size_t k = 0; k < lines.size(); ++k)
        label.append(k > 0 ? "+" : "").append(untilNul(transitions[lines[k]].rateName));
    return lines.size() > 1 ? label + ")" : label;
}

// The groups of two or more states that fast lines join.
std::vector<std::vector<std::int32_t>> fastSegments(const MechanismDiagram& diagram) {
    // A union-find forest in which each state starts as its own root. Slot 0 is spare, so that
    // states index it by their own number.
    std::vector<std::int32_t> parent(diagram.states.size() + 1);
    for (std::size_t s = 0; s < parent.size(); ++s)
        parent[s] = std::int32_t(s);
    // The walk ends because a parent is never higher than its child.
    auto root = [&](std::int32_t s) {
        while (parent[std::size_t(s)] != s)
            s = parent[std::size_t(s)];
        return s;
    };
    for (const DiagramArrow& arrow : diagram.arrows) {
        if (arrow.fast) {
            const std::int32_t a = root(arrow.from);
            const std::int32_t b = root(arrow.to);
            // Hanging the higher root under the lower makes a group's lowest state its root. Fast
            // arrows 3-5 and then 2-5 set parent[5] = 3 and parent[3] = 2, so 2, 3 and 5 all lead
            // to 2. A pair already joined changes nothing.
            parent[std::size_t(std::max(a, b))] = std::min(a, b);
        }
    }
    // Keyed by root, the map yields the groups in order of lowest state, and the rising scan keeps
    // each group's members ascending.
    std::map<std::int32_t, std::vector<std::int32_t>> groups;
    for (std::int32_t s = 1; s < std::int32_t(parent.size()); ++s)
        groups[root(s)].push_back(s);
    std::vector<std::vector<std::int32_t>> segments;
    for (auto& [lowest, states] : groups) {
        if (states.size() > 1)
            segments.push_back(std::move(states));
    }
    return segments;
}

} // namespace

MechanismDiagram mechanismDiagram(const MechanismGraph& graph, const TransitionList& transitions,
                                  const std::vector<std::string>& formNames,
                                  std::span<const char> fastLine) {
    MechanismDiagram diagram;
    diagram.linkCount = graph.links().size();
    // A negative count would become a huge size once cast, so it is raised to 0 first.
    diagram.states.reserve(static_cast<std::size_t>(std::max(graph.stateCount(), 0)));
    for (std::int32_t state = 1; state <= graph.stateCount(); ++state) {
        const auto index = static_cast<std::size_t>(state - 1);
        diagram.states.push_back(DiagramState{state, graph.isNamed(state),
                                              index < formNames.size() ? formNames[index] : ""});
    }

    for (const GraphLink& link : graph.links())
        for (const GraphDirection& direction : link.directions) {
            std::vector<std::size_t> fast;
            std::vector<std::size_t> slow;
            // A line beyond the end of fastLine counts as slow, so an empty span leaves every
            // arrow slow.
            for (const std::size_t line : direction.transitions)
                (line < fastLine.size() && fastLine[line] ? fast : slow).push_back(line);
            // With lines of one kind only, the graph's own factor already is the label; a mixed
            // direction needs a label built for each part.
            if (fast.empty() || slow.empty()) {
                diagram.arrows.push_back(DiagramArrow{direction.step.from, direction.step.to,
                                                      direction.factor, link.number,
                                                      !fast.empty()});
                continue;
            }
            diagram.arrows.push_back(DiagramArrow{direction.step.from, direction.step.to,
                                                  linesLabel(transitions, fast), link.number,
                                                  true});
            diagram.arrows.push_back(DiagramArrow{direction.step.from, direction.step.to,
                                                  linesLabel(transitions, slow), link.number,
                                                  false});
        }
    diagram.segments = fastSegments(diagram);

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
        // The ordered map gives the loops in ascending order of state. Their fast flag stays false
        // whatever fastLine holds.
        diagram.arrows.push_back(DiagramArrow{state, state, std::move(label), 0});
    }
    return diagram;
}

} // namespace lorimel
