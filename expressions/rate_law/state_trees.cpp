#include "state_trees.h"

#include "expressions/in_tree_enumerator.h"
#include "expressions/tree_director.h"
#include "model/matrices.h"
#include "patterns/pattern_generator.h"

#include <unordered_map>

namespace lorimel {

std::vector<const GraphDirection*> numberedDirections(const TransitionGraph& graph) {
    std::vector<const GraphDirection*> numbered;
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions)
            numbered.push_back(&direction);
    }
    return numbered;
}

namespace {

bool patternsAreTrees(const TransitionGraph& graph, const TransitionList& transitions) {
    if (!graph.oneWayDirections().empty())
        return false;
    for (const Transition& transition : transitions) {
        if (transition.fromState < 1 || transition.toState < 1 ||
            transition.fromState > graph.stateCount() || transition.toState > graph.stateCount() ||
            transition.fromState == transition.toState)
            return false;
    }
    return true;
}

std::uint64_t directionKey(std::int32_t from, std::int32_t to) {
    // Each state passes through 32 unsigned bits, so a negative number cannot spread its sign into
    // the other half. From 3 to 5 gives 3 * 2^32 + 5 = 12884901893.
    return (std::uint64_t{static_cast<std::uint32_t>(from)} << 32) | static_cast<std::uint32_t>(to);
}

void forEachDirectedPattern(
    const TransitionGraph& graph, const TransitionList& transitions,
    const std::function<void(std::int32_t, std::span<const std::uint32_t>)>& visit) {
    const std::vector<const GraphDirection*> numbered = numberedDirections(graph);
    // A direction's position by its two states: a table while it stays small, a map beyond.
    const auto side = static_cast<std::size_t>(graph.stateCount()) + 1;
    const bool dense = side <= 2048;
    std::vector<std::uint32_t> positionTable(dense ? side * side : 0);
    std::unordered_map<std::uint64_t, std::uint32_t> positionMap;
    for (std::uint32_t d = 0; d < numbered.size(); ++d) {
        const DirectedLink step = numbered[d]->step;
        if (dense)
            positionTable[std::size_t(step.from) * side + std::size_t(step.to)] = d;
        else
            positionMap.emplace(directionKey(step.from, step.to), d);
    }
    auto positionOf = [&](const LinkDirection* direction) {
        return dense ? positionTable[std::size_t(direction->from) * side + std::size_t(direction->to)]
                     : positionMap.at(directionKey(direction->from, direction->to));
    };

    // The TreeDirector's directions by link number; `factor` is not used here.
    LinkDirections directions;
    for (const GraphLink& link : graph.links()) {
        const auto number = static_cast<std::size_t>(link.number);
        if (directions.size() <= number)
            directions.resize(number + 1);
        for (const GraphDirection& direction : link.directions)
            directions[number].push_back({direction.step.from, direction.step.to, {}});
    }
    PatternGenerator generator;
    generator.generate(buildMatrices(transitions).linkMatrix);

    TreeDirector director(directions, graph.stateCount());
    std::vector<std::uint32_t> chosen;
    for (PatternView pattern : generator.patterns()) {
        for (std::int32_t target = 1; target <= graph.stateCount(); ++target) {
            if (!director.direct(pattern, target))
                continue;
            chosen.clear();
            for (const LinkDirection* direction : director.chosen())
                chosen.push_back(positionOf(direction));
            visit(target, chosen);
        }
    }
}

} // namespace

void forEachStateTree(
    const TransitionGraph& graph, const TransitionList& transitions,
    const std::function<void(std::int32_t target, std::span<const std::uint32_t> directions)>&
        visit) {
    if (graph.stateCount() >= 2 && patternsAreTrees(graph, transitions)) {
        forEachDirectedPattern(graph, transitions, visit);
        return;
    }
    const std::vector<const GraphDirection*> numbered = numberedDirections(graph);
    std::unordered_map<const GraphDirection*, std::uint32_t> positionOf;
    for (std::uint32_t d = 0; d < numbered.size(); ++d)
        positionOf.emplace(numbered[d], d);
    std::vector<std::uint32_t> chosen;
    for (std::int32_t target = 1; target <= graph.stateCount(); ++target) {
        forEachInTree(graph, target, [&](const InTree& tree) {
            chosen.clear();
            for (const InTreeStep& step : tree)
                chosen.push_back(positionOf.at(step.direction));
            visit(target, chosen);
        });
    }
}

} // namespace lorimel
