// The directed script: every state of a one-way mechanism, its pieces, the memory budget, and
// the pattern route's script wherever every step is listed both ways.
#include "expressions/directed_expression_builder.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/reference/literal_directed_terms.h"
#include "expressions/reference/state_terms_script.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/memory_budget.h"
#include "model/transition_parser.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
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
    const TransitionList transitions = numberedTransitions(lines);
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
        const TransitionList transitions = numberedTransitions(lines);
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
        const TransitionList transitions = numberedTransitions(lines);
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
    const TransitionList oneWayLadder = numberedTransitions(ladder);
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
        const TransitionList transitions = numberedTransitions(lines);
        ASSERT_EQ(streamedDirectedScript(transitions, n, 0), literalDirectedScript(transitions, n))
            << "round " << round;
    }
}

} // namespace
} // namespace lorimel
