#include "literal_directed_terms.h"

#include "direct_toward_state.h"
#include "model/memory_budget.h"
#include "trees/tree_count.h"

#include <algorithm>
#include <string_view>

namespace lorimel {

namespace {

// Above this many states the up-front count of the trees (a dense determinant) is skipped; the
// size of the Terms is then checked while they are collected.
constexpr std::int32_t countedStateLimit = 100;
// The budget is tested once per 4096 trees to keep its cost low, so up to 4095 further trees may
// be collected between two tests.
constexpr std::size_t treesBetweenChecks = 4096;
constexpr const char* tooManyTrees = "the mechanism has too many trees for this machine's memory";

// treeFactorOrder with its working lists kept from one tree to the next.
class FactorOrder {
public:
    // Both lists are indexed directly by state number, so they have one slot more than there are
    // states and slot 0 is unused. The graph is held by reference and must outlive this object.
    explicit FactorOrder(const MechanismGraph& graph)
        : graph_(graph), leaving_(static_cast<std::size_t>(graph.stateCount()) + 1, nullptr),
          attached_(leaving_.size(), 0) {}

    // Expects `attached_` to be all zero on entry and leaves it so. For the tree 1 to 2, 2 to 3
    // with target 3 and both links listed both ways, the order is 2 to 3, then 1 to 2.
    void operator()(const InTree& tree, std::int32_t target,
                    std::vector<const GraphDirection*>& order) {
        // Each state but the target leaves the tree by exactly one step.
        candidates_.clear();
        for (const InTreeStep& step : tree) {
            // Entries from earlier trees need no clearing: a spanning in-tree writes the slot of
            // every state but the target, and the target's slot is not read because no candidate
            // leaves it.
            leaving_[static_cast<std::size_t>(step.direction->step.from)] = step.direction;
            for (const GraphDirection& direction : graph_.links()[step.link].directions) {
                if (direction.step.from != target)
                    candidates_.push_back(direction.step);
            }
        }
        order.clear();
        for (const DirectedLink& chosen : directTowardState(candidates_, target)) {
            const auto from = static_cast<std::size_t>(chosen.from);
            order.push_back(leaving_[from]);
            attached_[from] = 1;
        }
        // Needed where reverse directions are absent. If only 1 to 2 and 2 to 3 exist,
        // directTowardState takes 2 to 3 and stops, as no candidate leaves state 2 any more; this
        // loop then adds 1 to 2, whose end is attached.
        while (order.size() < tree.size()) {
            auto next = std::find_if(tree.begin(), tree.end(), [&](const InTreeStep& step) {
                const DirectedLink& s = step.direction->step;
                return attached_[static_cast<std::size_t>(s.from)] == 0 &&
                       (s.to == target || attached_[static_cast<std::size_t>(s.to)] != 0);
            });
            if (next == tree.end())
                break; // not an in-tree into the target
            order.push_back(next->direction);
            attached_[static_cast<std::size_t>(next->direction->step.from)] = 1;
        }
        // Only from-states of this tree were marked, so clearing those restores the whole list.
        for (const InTreeStep& step : tree)
            attached_[static_cast<std::size_t>(step.direction->step.from)] = 0;
    }

private:
    const MechanismGraph& graph_;
    std::vector<const GraphDirection*> leaving_;
    std::vector<char> attached_;
    EdgeList candidates_;
};

} // namespace

std::vector<const GraphDirection*> treeFactorOrder(const MechanismGraph& graph, const InTree& tree,
                                                   std::int32_t target) {
    std::vector<const GraphDirection*> order;
    FactorOrder factorOrder(graph);
    factorOrder(tree, target, order);
    return order;
}

StateTerms literalDirectedTerms(const MechanismGraph& graph) {
    const std::int32_t n = std::max(graph.stateCount(), 0);
    std::size_t longestFactor = 1;
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions)
            longestFactor = std::max(longestFactor, direction.factor.size());
    }
    // A factor costs its place in a Term and its characters in the script text.
    const long double bytesPerFactor =
        static_cast<long double>(sizeof(std::string_view) + sizeof(wchar_t) * (longestFactor + 1));
    // A tree over n states has n - 1 factors. The floor of 1 keeps the trees of a one-state
    // mechanism from being counted as free.
    const long double factorsPerTree = n > 1 ? n - 1 : 1;

    if (n <= countedStateLimit) {
        // With four states all joined both ways there are 16 trees into each, so 64 trees of 3
        // factors, and 192 factors are checked against the budget.
        long double trees = 0;
        for (std::int32_t target = 1; target <= n; ++target)
            trees += countInTrees(graph, target);
        checkMemoryBudget(trees * factorsPerTree, bytesPerFactor, tooManyTrees);
    }

    StateTerms terms(static_cast<std::size_t>(n));
    // Runs on across all targets, so the later checks weigh everything collected so far and not
    // just the current state's share.
    std::size_t treesSoFar = 0;
    FactorOrder factorOrder(graph);
    std::vector<const GraphDirection*> order;
    for (std::int32_t target = 1; target <= n; ++target) {
        std::vector<Term>& sum = terms[static_cast<std::size_t>(target - 1)];
        forEachInTree(graph, target, [&](const InTree& tree) {
            if (++treesSoFar % treesBetweenChecks == 0)
                checkMemoryBudget(static_cast<long double>(treesSoFar) * factorsPerTree,
                                  bytesPerFactor, tooManyTrees);
            factorOrder(tree, target, order);
            Term term;
            term.reserve(order.size());
            for (const GraphDirection* direction : order)
                term.emplace_back(direction->factor);
            sum.push_back(std::move(term));
        });
    }
    return terms;
}

} // namespace lorimel
