// The in-trees of every state: the state graph, the search against brute force and the
// matrix-tree count, the route chosen for each kind of graph, the parts of a search and the
// order of each tree's factors.
#include "expressions/reference/literal_directed_terms.h"
#include "model/memory_budget.h"
#include "tests/common/numbered_transitions.h"
#include "tests/common/random_mechanisms.h"
#include "trees/in_tree_enumerator.h"
#include "trees/in_tree_order.h"
#include "trees/tree_count.h"
#include "trees/tree_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace lorimel {
namespace {

using testing::numberedTransitions;

// A tree as the link numbers of its directions, "2>1 3>2" (from>to, ascending link order).
std::string treeText(const MechanismGraph& graph, const InTree& tree) {
    std::string text;
    for (const InTreeStep& step : tree) {
        text += text.empty() ? "" : " ";
        text += std::to_string(step.direction->step.from) + ">" +
                std::to_string(step.direction->step.to);
        EXPECT_EQ(&graph.links()[step.link].directions[0] == step.direction ||
                      &graph.links()[step.link].directions.back() == step.direction,
                  true);
    }
    return text;
}

std::vector<std::string> treesInto(const MechanismGraph& graph, std::int32_t target) {
    std::vector<std::string> trees;
    forEachInTree(graph, target,
                  [&](const InTree& tree) { trees.push_back(treeText(graph, tree)); });
    return trees;
}

// Every in-tree into the target by brute force: each other state picks one of its directions,
// and the choice is kept when following the picks from every state ends at the target. Sorted by
// the trees' link numbers.
std::vector<std::string> bruteForceTrees(const MechanismGraph& graph, std::int32_t target) {
    const std::int32_t n = graph.stateCount();
    std::vector<std::vector<std::pair<std::size_t, const GraphDirection*>>> out(
        static_cast<std::size_t>(n) + 1);
    for (std::size_t k = 0; k < graph.links().size(); ++k) {
        for (const GraphDirection& direction : graph.links()[k].directions)
            out[static_cast<std::size_t>(direction.step.from)].push_back({k, &direction});
    }
    std::vector<std::pair<std::vector<std::int32_t>, std::string>> found;
    std::vector<std::size_t> pick(static_cast<std::size_t>(n) + 1, 0);
    std::function<void(std::int32_t)> choose = [&](std::int32_t state) {
        if (state > n) {
            InTree tree;
            for (std::int32_t s = 1; s <= n; ++s) {
                if (s == target)
                    continue;
                // Following the picks from s reaches the target within n steps.
                std::int32_t at = s;
                for (int hops = 0; hops < n && at != target; ++hops)
                    at = out[static_cast<std::size_t>(at)][pick[static_cast<std::size_t>(at)]]
                             .second->step.to;
                if (at != target)
                    return;
                const auto& [link, direction] =
                    out[static_cast<std::size_t>(s)][pick[static_cast<std::size_t>(s)]];
                tree.push_back({link, direction});
            }
            std::sort(tree.begin(), tree.end(),
                      [](const InTreeStep& a, const InTreeStep& b) { return a.link < b.link; });
            std::vector<std::int32_t> numbers;
            for (const InTreeStep& step : tree)
                numbers.push_back(graph.links()[step.link].number);
            found.push_back({numbers, treeText(graph, tree)});
            return;
        }
        if (state == target) {
            choose(state + 1);
            return;
        }
        for (std::size_t k = 0; k < out[static_cast<std::size_t>(state)].size(); ++k) {
            pick[static_cast<std::size_t>(state)] = k;
            choose(state + 1);
        }
    };
    choose(1);
    std::sort(found.begin(), found.end());
    std::vector<std::string> trees;
    for (const auto& entry : found)
        trees.push_back(entry.second);
    return trees;
}

TEST(MechanismGraph, KeepsLinksBetweenStatesWithTheirFactors) {
    // Self-transitions and states below 1 take no part; the parallel lines of one direction
    // are one factor, names in file order.
    const TransitionList transitions =
        numberedTransitions({"2 1 b", "1 2 a", "2 2 x", "0 1 z", "2 1 c", "3 2 d"});
    const MechanismGraph graph(transitions, 3);
    ASSERT_EQ(graph.links().size(), 2u);
    const GraphLink& first = graph.links()[0];
    EXPECT_EQ(first.lowerState, 1);
    EXPECT_EQ(first.upperState, 2);
    ASSERT_EQ(first.directions.size(), 2u);
    EXPECT_EQ(first.directions[0].step, (DirectedLink{2, 1})); // first in the file
    EXPECT_EQ(first.directions[0].factor, "(b+c)");
    EXPECT_EQ(first.directions[1].factor, "a");
    EXPECT_LT(first.number, graph.links()[1].number);
    ASSERT_NE(graph.direction(3, 2), nullptr);
    EXPECT_EQ(graph.direction(3, 2)->factor, "d");
    EXPECT_EQ(graph.direction(2, 3), nullptr);
    EXPECT_EQ(graph.direction(2, 2), nullptr);
    ASSERT_EQ(graph.oneWayDirections().size(), 1u);
    EXPECT_EQ(graph.oneWayDirections()[0]->factor, "d");
}

TEST(InTrees, FollowTheDirectionsAndComeInLinkOrder) {
    // 3 2 k1, 2 1 k2, 1 2 k3: state 3 empties into the pair 1, 2, which the pattern route
    // misses entirely.
    const TransitionList transitions = numberedTransitions({"3 2 k1", "2 1 k2", "1 2 k3"});
    const MechanismGraph graph(transitions, 3);
    EXPECT_EQ(treesInto(graph, 1), (std::vector<std::string>{"2>1 3>2"}));
    EXPECT_EQ(treesInto(graph, 2), (std::vector<std::string>{"1>2 3>2"}));
    EXPECT_TRUE(treesInto(graph, 3).empty());

    // The triangle with every step both ways: three trees into each state, by link numbers
    // [1 2], [1 3], [2 3] (links 1-2, 1-3, 2-3).
    const TransitionList cycle =
        numberedTransitions({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"});
    const MechanismGraph triangle(cycle, 3);
    EXPECT_EQ(treesInto(triangle, 1), (std::vector<std::string>{"2>1 3>1", "2>1 3>2", "3>1 2>3"}));
    EXPECT_EQ(treesInto(triangle, 3), (std::vector<std::string>{"2>1 1>3", "1>2 2>3", "1>3 2>3"}));
}

TEST(InTrees, SingleStateAndTargetsWithoutTrees) {
    const TransitionList one = numberedTransitions({"1 1 k"});
    const MechanismGraph single(one, 1);
    EXPECT_EQ(treesInto(single, 1), (std::vector<std::string>{""}));
    EXPECT_EQ(countInTrees(single, 1), 1.0L);
    EXPECT_TRUE(treesInto(single, 2).empty());
    EXPECT_TRUE(treesInto(single, 0).empty());

    // State 2 is named by no line: no tree spans it.
    const TransitionList gap = numberedTransitions({"1 3 a", "3 1 b"});
    const MechanismGraph graph(gap, 3);
    for (std::int32_t target = 1; target <= 3; ++target) {
        EXPECT_TRUE(treesInto(graph, target).empty());
        EXPECT_EQ(countInTrees(graph, target), 0.0L);
    }
}

// The lines of a chain 1 -> 2 -> ... -> n, one way, and of the transitive tournament on n
// states (i -> j for every i < j), whose spanning trees outnumber its in-trees.
std::vector<std::string> oneWayChain(int n) {
    std::vector<std::string> lines;
    for (int state = 1; state < n; ++state)
        lines.push_back(std::to_string(state) + " " + std::to_string(state + 1) + " k" +
                        std::to_string(state));
    return lines;
}
std::vector<std::string> tournament(int n) {
    std::vector<std::string> lines;
    for (int a = 1; a <= n; ++a) {
        for (int b = a + 1; b <= n; ++b)
            lines.push_back(std::to_string(a) + " " + std::to_string(b) + " k" + std::to_string(a) +
                            "_" + std::to_string(b));
    }
    return lines;
}

TEST(StateTreeRoute, ChosenOnceWithItsLimits) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TreeRoute route;
        bool counted;
    };
    const int kept = StateTreeRoute::mostKeptStates;
    const int counted = StateTreeRoute::mostCountedStates;
    const std::vector<Case> cases = {
        {"both ways",
         {"1 2 a", "2 1 b", "2 3 c", "3 2 d"},
         TreeRoute::DirectedSpanningTrees,
         false},
        // A one-way cycle: as many spanning trees as in-trees.
        {"one-way cycle", {"1 2 a", "2 3 b", "3 1 c"}, TreeRoute::KeptSpanningTrees, true},
        {"chain at the kept limit", oneWayChain(kept), TreeRoute::KeptSpanningTrees, true},
        // 6^4 spanning trees against 5! in-trees into state 6 and none into the others.
        {"tournament", tournament(6), TreeRoute::SearchedInParts, true},
        {"chain past the kept limit", oneWayChain(kept + 1), TreeRoute::SearchedInParts, false},
        {"chain at the counted limit", oneWayChain(counted), TreeRoute::SearchedInParts, false},
        {"chain past the counted limit", oneWayChain(counted + 1), TreeRoute::ListedInTrees, false},
    };
    for (const Case& c : cases) {
        const TransitionList transitions = numberedTransitions(c.lines);
        const MechanismGraph graph(transitions, stateCount(transitions));
        const StateTreeRoute chosen = chooseStateTreeRoute(graph);
        EXPECT_EQ(chosen.route, c.route) << c.name;
        ASSERT_EQ(chosen.inTrees.has_value(), c.counted) << c.name;
        if (c.counted) {
            EXPECT_EQ(*chosen.inTrees, countInTreesOfEveryState(graph)) << c.name;
        }
    }
}

TEST(InTrees, MatchBruteForceAndTheMatrixTreeCountOnRandomMechanisms) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Some larger ones, where the search changes its witness trees more often.
        const bool bothWays = round % 3 == 0;
        const TransitionList transitions = numberedTransitions(
            testing::randomMechanism(random, {round % 10 == 9 ? 8 : 6, bothWays, true}));
        const std::int32_t n = stateCount(transitions);
        const MechanismGraph graph(transitions, n);
        for (std::int32_t target = 1; target <= n; ++target) {
            const std::vector<std::string> trees = treesInto(graph, target);
            ASSERT_EQ(trees, bruteForceTrees(graph, target)) << "round " << round;
            EXPECT_EQ(std::llround(countInTrees(graph, target)),
                      static_cast<long long>(trees.size()));
        }
    }
}

PatternList listedTrees(const MechanismGraph& graph, std::int32_t target,
                        const InTreeBranch& branch = {}) {
    PatternList trees;
    const std::size_t found = visitInTrees(
        graph, target, branch, [&](PatternView tree, std::uint64_t) { trees.push_back(tree); });
    EXPECT_EQ(found, trees.size());
    return trees;
}

TEST(InTrees, PartsHoldTheTreesInOrderAndCountThem) {
    std::mt19937 random(31);
    for (int round = 0; round < 200; ++round) {
        const TransitionList transitions = numberedTransitions(
            testing::randomMechanism(random, {9, round % 4 == 0, round % 2 == 0}));
        const std::int32_t n = stateCount(transitions);
        const MechanismGraph graph(transitions, n);
        for (std::int32_t target = 1; target <= n; ++target) {
            const PatternList whole = listedTrees(graph, target);
            for (const long double mostTrees : {1.0L, 7.0L, 1e9L}) {
                PatternList joined;
                const std::vector<InTreePart> parts = inTreeParts(graph, target, mostTrees);
                for (const InTreePart& part : parts) {
                    const PatternList trees = listedTrees(graph, target, part.branch);
                    ASSERT_EQ(trees.size(), part.trees) << "round " << round;
                    ASSERT_GE(part.trees, 1u);
                    EXPECT_LE(static_cast<long double>(part.trees), mostTrees);
                    for (const PatternView tree : trees)
                        joined.push_back(tree);
                }
                ASSERT_EQ(joined, whole) << "round " << round << ", " << mostTrees << " at most";
                EXPECT_EQ(parts.empty(), whole.empty());
                if (mostTrees > 1e6L) {
                    EXPECT_LE(parts.size(), 1u); // the whole search is one part
                }
            }
        }
    }
}

std::string factorText(const MechanismGraph& graph, std::int32_t target, std::size_t tree = 0) {
    std::vector<InTree> trees;
    forEachInTree(graph, target, [&](const InTree& t) { trees.push_back(t); });
    std::string text;
    for (const GraphDirection* direction : treeFactorOrder(graph, trees.at(tree), target))
        text += (text.empty() ? "" : "*") + direction->factor;
    return text;
}

TEST(TreeFactorOrder, FollowsDirectTowardStateAndCompletesWhereItStops) {
    // Both ways: the order in which directTowardState attaches the states, not link order
    // (the triangle's state 2 and tree [2 3] give k-2, k-3).
    const TransitionList cycle =
        numberedTransitions({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"});
    const MechanismGraph triangle(cycle, 3);
    EXPECT_EQ(factorText(triangle, 2, 2), "k-2*k-3");

    // 1 2 k1, 2 3 k2, 3 2 k-2 into 3: after 2->3 no candidate leaves state 2, and 1->2 follows.
    const TransitionList chain = numberedTransitions({"1 2 k1", "2 3 k2", "3 2 k-2"});
    EXPECT_EQ(factorText(MechanismGraph(chain, 3), 3), "k2*k1");

    // A one-way chain 3 -> 2 -> 4 -> 1: directTowardState stops after 4->1; then each time the
    // first direction in link order whose to-state is attached, so 3->2 (link 2) waits for
    // 2->4 (link 3).
    const TransitionList oneWay = numberedTransitions({"3 2 b", "2 4 c", "4 1 d"});
    EXPECT_EQ(factorText(MechanismGraph(oneWay, 4), 1), "d*c*b");

    // Where the procedure goes on past a one-way link, its order stands: into 1, state 2 is
    // left by 2->3, which attaches 3 and 4; 5->4 then has no candidate leaving 4 before it.
    const TransitionList star = numberedTransitions({"2 1 a", "5 4 e", "4 2 d", "3 2 c", "2 3 x"});
    EXPECT_EQ(factorText(MechanismGraph(star, 5), 1), "a*c*d*e");
}

TEST(InTreeOrder, GivesTheFactorsInTheOrderOfTreeFactorOrder) {
    std::mt19937 random(404);
    for (int round = 0; round < 300; ++round) {
        const TransitionList transitions = numberedTransitions(
            testing::randomMechanism(random, {7, round % 5 == 0, round % 2 == 0}));
        const std::int32_t n = stateCount(transitions);
        const MechanismGraph graph(transitions, n);
        // The trees hold the links' positions + 1.
        LinkDirections byPosition(graph.links().size() + 1);
        for (std::size_t k = 0; k < graph.links().size(); ++k) {
            for (const GraphDirection& direction : graph.links()[k].directions)
                byPosition[k + 1].push_back(
                    {direction.step.from, direction.step.to, direction.factor});
        }
        InTreeOrder order(byPosition, n);
        for (std::int32_t target = 1; target <= n; ++target) {
            forEachInTree(graph, target, [&](const InTree& tree) {
                std::vector<std::int32_t> links;
                for (const InTreeStep& step : tree)
                    links.push_back(static_cast<std::int32_t>(step.link + 1));
                Term expected;
                for (const GraphDirection* direction : treeFactorOrder(graph, tree, target))
                    expected.push_back(direction->factor);
                ASSERT_EQ(order.inTreeFactors(PatternView(links), target), expected)
                    << "round " << round << ", target " << target;
            });
        }
    }
}

} // namespace
} // namespace lorimel
