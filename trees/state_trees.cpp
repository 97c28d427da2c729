#include "state_trees.h"

#include "model/matrices.h"
#include "patterns/pattern_generator.h"
#include "support/parallel_for.h"
#include "support/worker_count.h"
#include "trees/in_tree_enumerator.h"
#include "trees/tree_count.h"
#include "trees/tree_director.h"
#include "trees/tree_route.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace lorimel {

std::vector<const GraphDirection*> numberedDirections(const MechanismGraph& graph) {
    std::vector<const GraphDirection*> numbered;
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions)
            numbered.push_back(&direction);
    }
    return numbered;
}

unsigned rateLawWorkers(std::size_t work) {
    constexpr std::size_t smallWork = 1 << 15;
    return work < smallWork ? 1 : workerThreads(8);
}

namespace {

// Whether every line leads from a state 1..n to another: then, with every link both ways, the
// patterns of the lines' Link Matrix are the spanning trees.
bool linesWithinStates(const MechanismGraph& graph, const TransitionList& transitions) {
    for (const Transition& transition : transitions) {
        if (transition.fromState < 1 || transition.toState < 1 ||
            transition.fromState > graph.stateCount() || transition.toState > graph.stateCount() ||
            transition.fromState == transition.toState)
            return false;
    }
    return true;
}

std::uint64_t directionKey(std::int32_t from, std::int32_t to) {
    return (std::uint64_t{static_cast<std::uint32_t>(from)} << 32) | static_cast<std::uint32_t>(to);
}

void forEachDirectedPattern(const MechanismGraph& graph, const TransitionList& transitions,
                            unsigned workers, const StateTreeVisit& visit) {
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
        return dense
                   ? positionTable[std::size_t(direction->from) * side + std::size_t(direction->to)]
                   : positionMap.at(directionKey(direction->from, direction->to));
    };

    const LinkDirections& directions = graph.linkDirections();
    // The Link Matrix alone (buildMatrices would lay out the Kinetic Matrix's names too).
    const auto n = static_cast<std::size_t>(graph.stateCount());
    LinkMatrix linkMatrix(n, std::vector<std::int32_t>(n, 0));
    for (const Transition& transition : transitions)
        linkMatrix[std::size_t(transition.fromState - 1)][std::size_t(transition.toState - 1)] =
            transition.link;
    PatternGenerator generator;
    generator.generate(linkMatrix, estimatePatterns(linkMatrix));

    const std::size_t terms = generator.patterns().size() * std::size_t(graph.stateCount());
    parallelFor(std::size_t(graph.stateCount()), std::min(workers, rateLawWorkers(terms)),
                [&](std::size_t slot, unsigned worker) {
                    const auto target = std::int32_t(slot + 1);
                    TreeDirector director(directions, graph.stateCount());
                    std::vector<std::uint32_t> chosen;
                    for (PatternView pattern : generator.patterns()) {
                        if (!director.direct(pattern, target))
                            continue;
                        chosen.clear();
                        for (const LinkDirection* direction : director.chosen())
                            chosen.push_back(positionOf(direction));
                        visit(worker, target, chosen);
                    }
                });
}

} // namespace

void forEachStateTree(const MechanismGraph& graph, const TransitionList& transitions,
                      const StateTreeRoute& route, unsigned workers, const StateTreeVisit& visit) {
    // A state that no link touches is in no spanning tree, so there is none at all.
    std::vector<char> linked(static_cast<std::size_t>(std::max(graph.stateCount(), 0)) + 1, 0);
    for (const GraphLink& link : graph.links()) {
        linked[static_cast<std::size_t>(link.lowerState)] = 1;
        linked[static_cast<std::size_t>(link.upperState)] = 1;
    }
    if (graph.stateCount() >= 2 && std::find(linked.begin() + 1, linked.end(), 0) != linked.end())
        return;
    if (graph.stateCount() >= 2 && route.route == TreeRoute::DirectedSpanningTrees &&
        linesWithinStates(graph, transitions)) {
        forEachDirectedPattern(graph, transitions, workers, visit);
        return;
    }
    // A direction's position: its link's first position plus its place among the link's.
    std::vector<std::uint32_t> firstOfLink;
    std::uint32_t position = 0;
    for (const GraphLink& link : graph.links()) {
        firstOfLink.push_back(position);
        position += std::uint32_t(link.directions.size());
    }
    // The number of trees decides the threads: as the route counted them, or counted here, for
    // up to mostKeptStates states; taken as large beyond (where a determinant per state would
    // cost more).
    std::size_t terms = ~std::size_t{0};
    if (graph.stateCount() <= StateTreeRoute::mostKeptStates) {
        const std::vector<long double> counted = inTreesOfEveryState(route, graph);
        const long double trees = std::accumulate(counted.begin(), counted.end(), 0.0L);
        terms = trees < 1e18L ? static_cast<std::size_t>(trees) : ~std::size_t{0};
    }
    parallelFor(
        std::size_t(graph.stateCount()), std::min(workers, rateLawWorkers(terms)),
        [&](std::size_t slot, unsigned worker) {
            const auto target = std::int32_t(slot + 1);
            std::vector<std::uint32_t> chosen;
            forEachInTree(graph, target, [&](const InTree& tree) {
                chosen.clear();
                for (const InTreeStep& step : tree)
                    chosen.push_back(
                        firstOfLink[step.link] +
                        std::uint32_t(step.direction - graph.links()[step.link].directions.data()));
                visit(worker, target, chosen);
            });
        });
}

} // namespace lorimel
