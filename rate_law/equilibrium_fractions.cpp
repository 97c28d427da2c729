#include "equilibrium_fractions.h"

#include "model/mechanism_graph.h"
#include "trees/in_tree_enumerator.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace lorimel {

namespace {

// A line's rate field up to its NUL byte, as the script writes names.
std::string fieldText(const Transition& transition) {
    const std::string& name = transition.rateName;
    return name.substr(0, name.find('\0'));
}

// `text` as one factor of a product: a sum goes in parentheses.
std::string factor(const std::string& text) {
    return text.find('+') == std::string::npos ? text : "(" + text + ")";
}

// The product of two factors, leaving out a factor 1.
std::string times(const std::string& a, const std::string& b) {
    if (a == "1")
        return b;
    if (b == "1")
        return a;
    return factor(a) + "*" + factor(b);
}

} // namespace

std::vector<std::string> equilibriumFractionSums(const EquilibriumSegments& segments,
                                                 const TransitionList& transitions) {
    const std::int32_t stateCount = segments.stateCount;
    std::vector<std::string> weights;
    for (std::int32_t state = 1; state <= stateCount; ++state)
        weights.push_back(weightText(segments, transitions, state));

    // The segments' graph: one line per slow line between two segments.
    const std::size_t segmentCount = segments.statesOfSegment.size();
    const SegmentGraph segmentsGraph = segmentGraph(segments, transitions);
    const MechanismGraph& graph = segmentsGraph.graph;
    const std::vector<std::size_t>& lineOfReduced = segmentsGraph.lineOf;
    auto segmentOf = [&](std::int32_t state) {
        return segments.segmentOfState[std::size_t(state - 1)];
    };
    // Each arc: the sum of its slow lines' fields, each times its form's weight.
    std::unordered_map<const GraphDirection*, std::string> arcs;
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions) {
            std::string& arc = arcs[&direction];
            for (const std::size_t position : direction.transitions) {
                const Transition& t = transitions[lineOfReduced[position]];
                arc += (arc.empty() ? "" : "+") +
                       times(fieldText(t), weights[std::size_t(t.fromState - 1)]);
            }
        }
    }

    std::vector<std::string> treeSums(segmentCount);
    for (std::size_t segment = 0; segment < segmentCount; ++segment) {
        std::string& sum = treeSums[segment];
        forEachInTree(graph, std::int32_t(segment + 1), [&](const InTree& tree) {
            std::string term = "1";
            for (const InTreeStep& step : tree)
                term = times(term, arcs.at(step.direction));
            sum += (sum.empty() ? "" : "+") + term;
        });
    }

    std::vector<std::string> sums;
    for (std::int32_t state = 1; state <= stateCount; ++state) {
        const std::string& trees = treeSums[segmentOf(state)];
        sums.push_back(trees.empty() ? std::string("0")
                                     : times(weights[std::size_t(state - 1)], trees));
    }
    return sums;
}

} // namespace lorimel
