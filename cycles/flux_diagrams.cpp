#include "flux_diagrams.h"

#include "model/link_numbering.h"

#include <utility>

namespace lorimel {

namespace {

// Arc weights of a directed graph on the nodes 0 .. size - 1, row `from`, column `to`.
class ArcWeights {
public:
    explicit ArcWeights(std::size_t size) : size_(size), weights_(size * size, 0.0L) {}
    long double& at(std::size_t from, std::size_t to) { return weights_[from * size_ + to]; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    std::vector<long double> weights_;
};

// The sum over the in-trees into `root` of the products of their arc weights (self arcs are
// ignored). Eliminates the other nodes from the last: a node's out-rate S over its remaining
// arcs is a factor of the sum, and each arc i -> node is replaced by arcs i -> j of weight
// w(i, node) w(node, j) / S, the Schur complement of the Laplacian without its subtractions.
long double inTreeSum(ArcWeights weights, std::size_t root) {
    long double product = 1;
    std::vector<char> gone(weights.size(), 0);
    for (std::size_t node = weights.size(); node-- > 0;) {
        if (node == root)
            continue;
        long double out = 0;
        for (std::size_t to = 0; to < weights.size(); ++to)
            if (to != node && !gone[to])
                out += weights.at(node, to);
        if (out == 0)
            return 0;
        product *= out;
        gone[node] = 1;
        for (std::size_t from = 0; from < weights.size(); ++from) {
            const long double into = weights.at(from, node);
            if (gone[from] || into == 0)
                continue;
            weights.at(from, node) = 0;
            for (std::size_t to = 0; to < weights.size(); ++to)
                if (to != from && !gone[to])
                    weights.at(from, to) += into * weights.at(node, to) / out;
        }
    }
    return product;
}

// The weights of the graph's directions with each state s on node nodeOf[s - 1].
ArcWeights arcWeights(const MechanismGraph& graph, const LinkRates& rates,
                      const std::vector<std::size_t>& nodeOf, std::size_t nodes) {
    ArcWeights weights(nodes);
    const std::vector<GraphLink>& links = graph.links();
    for (std::size_t position = 0; position < links.size(); ++position) {
        const std::size_t lower = nodeOf[static_cast<std::size_t>(links[position].lowerState - 1)];
        const std::size_t upper = nodeOf[static_cast<std::size_t>(links[position].upperState - 1)];
        if (lower == upper)
            continue;
        weights.at(lower, upper) += rates.up[position];
        weights.at(upper, lower) += rates.down[position];
    }
    return weights;
}

// Node 0 for the cycle's states, 1.. for the others in ascending order.
std::vector<std::size_t> contractedNodes(std::int32_t stateCount, const Cycle& cycle,
                                         std::size_t& nodes) {
    std::vector<std::size_t> nodeOf(static_cast<std::size_t>(stateCount), 1);
    for (std::int32_t state : cycle.states)
        nodeOf[static_cast<std::size_t>(state - 1)] = 0;
    nodes = 1;
    for (std::size_t& node : nodeOf)
        if (node != 0)
            node = nodes++;
    return nodeOf;
}

} // namespace

std::vector<long double> stateTreeSums(const MechanismGraph& graph, const LinkRates& rates) {
    const auto states = static_cast<std::size_t>(graph.stateCount());
    std::vector<std::size_t> nodeOf(states);
    for (std::size_t state = 0; state < states; ++state)
        nodeOf[state] = state;
    const ArcWeights weights = arcWeights(graph, rates, nodeOf, states);
    std::vector<long double> sums(states);
    for (std::size_t state = 0; state < states; ++state)
        sums[state] = inTreeSum(weights, state);
    return sums;
}

long double fluxDiagramSum(const MechanismGraph& graph, const LinkRates& rates,
                           const Cycle& cycle) {
    std::size_t nodes = 0;
    const std::vector<std::size_t> nodeOf = contractedNodes(graph.stateCount(), cycle, nodes);
    return inTreeSum(arcWeights(graph, rates, nodeOf, nodes), 0);
}

ContractedGraph contractCycle(const MechanismGraph& graph, const TransitionList& transitions,
                              const Cycle& cycle) {
    std::size_t nodes = 0;
    const std::vector<std::size_t> nodeOf = contractedNodes(graph.stateCount(), cycle, nodes);
    auto inRange = [&](std::int32_t state) { return state >= 1 && state <= graph.stateCount(); };
    ContractedGraph contracted;
    for (std::size_t line = 0; line < transitions.size(); ++line) {
        const Transition& transition = transitions[line];
        if (!inRange(transition.fromState) || !inRange(transition.toState))
            continue;
        const std::size_t from = nodeOf[static_cast<std::size_t>(transition.fromState - 1)];
        const std::size_t to = nodeOf[static_cast<std::size_t>(transition.toState - 1)];
        if (from == to)
            continue;
        contracted.transitions.push_back({static_cast<std::int32_t>(from + 1),
                                          static_cast<std::int32_t>(to + 1), transition.rateName,
                                          0});
        contracted.lines.push_back(line);
    }
    numberLinks(contracted.transitions);
    contracted.graph = MechanismGraph(contracted.transitions, static_cast<std::int32_t>(nodes));
    return contracted;
}

} // namespace lorimel
