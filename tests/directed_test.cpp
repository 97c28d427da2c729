// The directed route: the state graph, the in-trees into each state, the order of their factors
// and the script, which equals the pattern route's wherever every step is listed both ways.
#include "expressions/directed_expression_builder.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/reference/literal_directed_terms.h"
#include "expressions/reference/state_terms_script.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/memory_budget.h"
#include "model/transition_parser.h"
#include "random_mechanisms.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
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

TransitionList numbered(const std::vector<std::string>& lines) {
    TransitionList transitions = parseTransitions(lines);
    numberLinks(transitions);
    return transitions;
}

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
        numbered({"2 1 b", "1 2 a", "2 2 x", "0 1 z", "2 1 c", "3 2 d"});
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
    const TransitionList transitions = numbered({"3 2 k1", "2 1 k2", "1 2 k3"});
    const MechanismGraph graph(transitions, 3);
    EXPECT_EQ(treesInto(graph, 1), (std::vector<std::string>{"2>1 3>2"}));
    EXPECT_EQ(treesInto(graph, 2), (std::vector<std::string>{"1>2 3>2"}));
    EXPECT_TRUE(treesInto(graph, 3).empty());

    // The triangle with every step both ways: three trees into each state, by link numbers
    // [1 2], [1 3], [2 3] (links 1-2, 1-3, 2-3).
    const TransitionList cycle =
        numbered({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"});
    const MechanismGraph triangle(cycle, 3);
    EXPECT_EQ(treesInto(triangle, 1), (std::vector<std::string>{"2>1 3>1", "2>1 3>2", "3>1 2>3"}));
    EXPECT_EQ(treesInto(triangle, 3), (std::vector<std::string>{"2>1 1>3", "1>2 2>3", "1>3 2>3"}));
}

TEST(InTrees, SingleStateAndTargetsWithoutTrees) {
    const TransitionList one = numbered({"1 1 k"});
    const MechanismGraph single(one, 1);
    EXPECT_EQ(treesInto(single, 1), (std::vector<std::string>{""}));
    EXPECT_EQ(countInTrees(single, 1), 1.0L);
    EXPECT_TRUE(treesInto(single, 2).empty());
    EXPECT_TRUE(treesInto(single, 0).empty());

    // State 2 is named by no line: no tree spans it.
    const TransitionList gap = numbered({"1 3 a", "3 1 b"});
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
        const TransitionList transitions = numbered(c.lines);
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
        const TransitionList transitions =
            numbered(testing::randomMechanism(random, {round % 10 == 9 ? 8 : 6, bothWays, true}));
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
        const TransitionList transitions =
            numbered(testing::randomMechanism(random, {9, round % 4 == 0, round % 2 == 0}));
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
        numbered({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"});
    const MechanismGraph triangle(cycle, 3);
    EXPECT_EQ(factorText(triangle, 2, 2), "k-2*k-3");

    // 1 2 k1, 2 3 k2, 3 2 k-2 into 3: after 2->3 no candidate leaves state 2, and 1->2 follows.
    const TransitionList chain = numbered({"1 2 k1", "2 3 k2", "3 2 k-2"});
    EXPECT_EQ(factorText(MechanismGraph(chain, 3), 3), "k2*k1");

    // A one-way chain 3 -> 2 -> 4 -> 1: directTowardState stops after 4->1; then each time the
    // first direction in link order whose to-state is attached, so 3->2 (link 2) waits for
    // 2->4 (link 3).
    const TransitionList oneWay = numbered({"3 2 b", "2 4 c", "4 1 d"});
    EXPECT_EQ(factorText(MechanismGraph(oneWay, 4), 1), "d*c*b");

    // Where the procedure goes on past a one-way link, its order stands: into 1, state 2 is
    // left by 2->3, which attaches 3 and 4; 5->4 then has no candidate leaving 4 before it.
    const TransitionList star = numbered({"2 1 a", "5 4 e", "4 2 d", "3 2 c", "2 3 x"});
    EXPECT_EQ(factorText(MechanismGraph(star, 5), 1), "a*c*d*e");
}

std::string defaultScript(const std::vector<std::string>& lines) {
    Workspace workspace;
    openMechanism(workspace, lines);
    return runMechanism(workspace).script;
}

std::string directedScriptOf(const std::vector<std::string>& lines) {
    Workspace workspace;
    openMechanism(workspace, lines);
    return directedScript(workspace);
}

TEST(InTreeOrder, GivesTheFactorsInTheOrderOfTreeFactorOrder) {
    std::mt19937 random(404);
    for (int round = 0; round < 300; ++round) {
        const TransitionList transitions =
            numbered(testing::randomMechanism(random, {7, round % 5 == 0, round % 2 == 0}));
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

TEST(DirectedScript, WritesEveryStateOfAOneWayMechanism) {
    EXPECT_EQ(directedScriptOf({"3 2 k1", "2 1 k2", "1 2 k3"}),
              "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n"
              "k1 = K(1)\r\nk2 = K(2)\r\nk3 = K(3)\r\n\r\n%% numerator \r\n"
              " E(1) = k2*k1;\r\nE(2) = k3*k1;\r\nE(3) = 0;\r\n\r\n%% denominator\r\n"
              " D = E(1) + E(2) + E(3);\r\n\r\n%% fractions \r\n F(1) = E(1)/D; \r\n"
              "F(2) = E(2)/D; \r\nF(3) = E(3)/D; \r\n");
    // One state: the empty tree.
    EXPECT_NE(directedScriptOf({"1 1 k"}).find(" E(1) = 1;\r\n"), std::string::npos);
    // Parallel one-way lines are one factor.
    EXPECT_NE(directedScriptOf({"1 2 a", "2 1 b", "2 1 c"}).find(" E(1) = (b+c);\r\nE(2) = a;"),
              std::string::npos);
}

// The terms of each numerator statement of a MATLAB script, by state in order: a statement
// E(s) = [E(s) + ]t1 + t2 ...; per line.
std::vector<std::vector<std::vector<std::string>>> statementTerms(const std::string& script,
                                                                  std::size_t states) {
    std::vector<std::vector<std::vector<std::string>>> statements(states + 1);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find_first_not_of(' ');
        if (line.compare(at, 2, "E(") != 0)
            continue;
        const std::size_t close = line.find(") = ", at);
        const auto state =
            static_cast<std::size_t>(std::stoul(line.substr(at + 2, close - at - 2)));
        std::string sum = line.substr(close + 4, line.rfind(';') - close - 4);
        const std::string carried = line.substr(at, close + 1 - at) + " + ";
        if (sum.rfind(carried, 0) == 0)
            sum.erase(0, carried.size());
        std::vector<std::string> terms;
        for (std::size_t from = 0;;) {
            const std::size_t plus = sum.find(" + ", from);
            terms.push_back(sum.substr(from, plus - from));
            if (plus == std::string::npos)
                break;
            from = plus + 3;
        }
        statements[state].push_back(terms);
    }
    return statements;
}

// A 2 x 10 ladder with one-way rungs, from the top states (odd) to the bottom ones, and rails
// both ways; with `forwardBottomRail` the bottom rail leads forward only.
std::vector<std::string> oneWayRungLadder(bool forwardBottomRail) {
    std::vector<std::string> lines;
    for (int rung = 0; rung < 10; ++rung) {
        const int top = 2 * rung + 1;
        lines.push_back(std::to_string(top) + " " + std::to_string(top + 1) + " r");
        for (const int rail : {top, top + 1}) {
            if (rung == 9)
                break;
            lines.push_back(std::to_string(rail) + " " + std::to_string(rail + 2) + " f");
            if (!forwardBottomRail || rail == top)
                lines.push_back(std::to_string(rail + 2) + " " + std::to_string(rail) + " b");
        }
    }
    return lines;
}

TEST(DirectedScript, CutsEveryNumeratorIntoPiecesOfOneSizeAcrossTheSearchsParts) {
    // Both ladders have 6765 in-trees into a bottom state (into every bottom state with both
    // rails both ways, into state 20 alone with the bottom rail forward only), which the search
    // lists in parts of up to some thousand trees, of irregular sizes. The numerators still come
    // in pieces of one size, counted through each state's trees, each piece in statements of at
    // most termsPerStatement terms.
    for (const bool forwardBottomRail : {false, true}) {
        const std::size_t fullState = forwardBottomRail ? 20 : 2;
        Workspace workspace;
        openMechanism(workspace, oneWayRungLadder(forwardBottomRail));
        std::string split;
        StringSink sink(split);
        writeDirectedScript(workspace, sink, MatlabPrinter(MatlabPrinter::Shape::Split));
        const auto statements = statementTerms(split, 20);
        auto whole = statementTerms(directedScript(workspace), 20);
        const std::size_t most = MatlabPrinter::termsPerStatement;
        // The piece size: the terms of the full state up to its first statement short of a
        // full one.
        std::size_t piece = 0;
        for (const auto& statement : statements[fullState]) {
            piece += statement.size();
            if (statement.size() < most)
                break;
        }
        for (std::size_t state = 1; state <= 20; ++state) {
            ASSERT_EQ(whole[state].size(), 1u);
            // No tree leads into the state: E(s) = 0, and no statement in the split shape.
            if (whole[state].front() == std::vector<std::string>{"0"})
                whole[state].front().clear();
            const std::size_t trees = whole[state].front().size();
            std::vector<std::size_t> expected;
            for (std::size_t start = 0; start < trees; start += piece) {
                const std::size_t inPiece = std::min(piece, trees - start);
                for (std::size_t at = 0; at < inPiece; at += most)
                    expected.push_back(std::min(most, inPiece - at));
            }
            std::vector<std::size_t> sizes;
            std::vector<std::string> joined;
            for (const auto& statement : statements[state]) {
                sizes.push_back(statement.size());
                joined.insert(joined.end(), statement.begin(), statement.end());
            }
            EXPECT_EQ(sizes, expected) << "state " << state << ", pieces of " << piece;
            EXPECT_EQ(joined, whole[state].front()) << "state " << state;
        }
        EXPECT_EQ(whole[fullState].front().size(), 6765u);
        EXPECT_GT(6765 / piece, 3u);
    }
}

TEST(DirectedScript, EqualsThePatternRouteWheneverEveryStepIsListedBothWays) {
    std::mt19937 random(2024);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::string> lines =
            testing::randomMechanism(random, {round % 10 == 0 ? 8 : 6, true, round % 2 == 0});
        ASSERT_EQ(directedScriptOf(lines), defaultScript(lines)) << "round " << round;
    }
}

TEST(DirectedScript, RefusesTreesBeyondTheMemoryBudget) {
    // Every step both ways among 40 states: 40^38 trees into each state.
    std::vector<std::string> lines;
    for (int from = 1; from <= 40; ++from) {
        for (int to = 1; to <= 40; ++to) {
            if (from != to)
                lines.push_back(std::to_string(from) + " " + std::to_string(to) + " k" +
                                std::to_string(from) + "_" + std::to_string(to));
        }
    }
    const TransitionList transitions = numbered(lines);
    const DirectedExpressionBuilder builder(transitions, 40);
    CountingSink sink;
    EXPECT_THROW(builder.writeScript(sink), MemoryBudgetExceeded);
    EXPECT_THROW(literalDirectedTerms(builder.graph()), MemoryBudgetExceeded);
}

} // namespace
} // namespace lorimel

namespace lorimel {
namespace {

// The streamed directed script against the literal, materialised procedure (every in-tree from
// forEachInTree, its factors by treeFactorOrder), written by the same writer.
std::string literalDirectedScript(const TransitionList& transitions, std::int32_t n) {
    std::string bytes;
    StringSink sink(bytes);
    writeExpressionScript(sink, transitions, literalDirectedTerms(MechanismGraph(transitions, n)));
    return bytes;
}

std::string streamedDirectedScript(const TransitionList& transitions, std::int32_t n,
                                   unsigned threads) {
    std::string bytes;
    StringSink sink(bytes);
    DirectedExpressionBuilder builder(transitions, n);
    builder.setThreadLimit(threads);
    builder.writeScript(sink);
    return bytes;
}

TEST(DirectedScript, StreamsWhatTheLiteralProcedureWrites) {
    std::mt19937 random(1010);
    for (int round = 0; round < 3000; ++round) {
        const bool bothWays = round % 4 == 0;
        const std::vector<std::string> lines =
            testing::randomMechanism(random, {round % 10 == 0 ? 8 : 6, bothWays, round % 2 == 0});
        const TransitionList transitions = numbered(lines);
        std::int32_t n = 0;
        for (const Transition& transition : transitions)
            n = std::max({n, transition.fromState, transition.toState});
        ASSERT_EQ(streamedDirectedScript(transitions, n, static_cast<unsigned>(1 + round % 3)),
                  literalDirectedScript(transitions, n))
            << "round " << round;
    }
    // A random tree of steps both ways and some more steps, one to three of them one way only:
    // many of their spanning trees are in-trees into several states.
    for (int round = 0; round < 400; ++round) {
        const auto uniform = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const int n = uniform(6, 9);
        std::vector<std::pair<int, int>> steps;
        for (int state = 2; state <= n; ++state)
            steps.emplace_back(uniform(1, state - 1), state);
        for (int extra = uniform(1, n); extra > 0; --extra)
            steps.emplace_back(uniform(1, n), uniform(1, n));
        const int oneWay = uniform(1, 3);
        std::vector<std::string> lines;
        for (const auto& [from, to] : steps) {
            lines.push_back(std::to_string(from) + " " + std::to_string(to) + " k" +
                            std::to_string(lines.size() + 1));
            if (uniform(0, static_cast<int>(steps.size()) - 1) >= oneWay)
                lines.push_back(std::to_string(to) + " " + std::to_string(from) + " k" +
                                std::to_string(lines.size() + 1));
        }
        const TransitionList transitions = numbered(lines);
        ASSERT_EQ(streamedDirectedScript(transitions, n, static_cast<unsigned>(1 + round % 3)),
                  literalDirectedScript(transitions, n))
            << "a few steps one way, round " << round;
    }
}

// Trees of many pieces on several threads, and long one-way trees whose directing stops early
// (the fallback order) with more than 64 candidates.
TEST(DirectedScript, StreamsLargeAndLongTreesAsTheLiteralProcedure) {
    std::vector<std::string> ladder;
    for (int rung = 0; rung < 8; ++rung) {
        const int top = 2 * rung + 1;
        ladder.push_back(std::to_string(top) + " " + std::to_string(top + 1) + " r" +
                         std::to_string(rung)); // rungs one way, rails both ways
        if (rung < 7) {
            for (int rail : {top, top + 1}) {
                ladder.push_back(std::to_string(rail) + " " + std::to_string(rail + 2) + " f" +
                                 std::to_string(rail));
                ladder.push_back(std::to_string(rail + 2) + " " + std::to_string(rail) + " b" +
                                 std::to_string(rail));
            }
        }
    }
    const TransitionList oneWayLadder = numbered(ladder);
    EXPECT_EQ(streamedDirectedScript(oneWayLadder, 16, 0), literalDirectedScript(oneWayLadder, 16));

    std::mt19937 random(77);
    for (int round = 0; round < 20; ++round) {
        // A random tree of 70 states (or of 120, past which the trees of each state are listed
        // before they are written), most steps one way, and a few steps both ways on top.
        std::vector<std::string> lines;
        const int n = round % 2 == 0 ? 70 : 120;
        for (int state = 2; state <= n; ++state) {
            const int other = std::uniform_int_distribution<int>(1, state - 1)(random);
            const bool down = random() % 2 == 0;
            lines.push_back(std::to_string(down ? state : other) + " " +
                            std::to_string(down ? other : state) + " k" + std::to_string(state));
            if (random() % 5 == 0)
                lines.push_back(std::to_string(down ? other : state) + " " +
                                std::to_string(down ? state : other) + " m" +
                                std::to_string(state));
        }
        const TransitionList transitions = numbered(lines);
        ASSERT_EQ(streamedDirectedScript(transitions, n, 0), literalDirectedScript(transitions, n))
            << "round " << round;
    }
}

} // namespace
} // namespace lorimel
