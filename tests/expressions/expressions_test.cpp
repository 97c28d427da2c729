/*
 * Takes small mechanisms from their text lines to steady-state numerators and compares the stages
 * with fixed expectations. Derivation holds the chain: lines are parsed, links numbered, matrices
 * built and patterns generated, in that order, and its methods read the stored results. The
 * LiteralTerms tests look at single stages, from collecting candidate links to naming the factors,
 * while ExpressionBuilder is tested through the script bytes it writes. The three-state cycle
 * appears in both groups, so a wrong script can be compared with its stages.
 */
#include "expressions/byte_sink.h"
#include "expressions/expression_builder.h"
#include "expressions/reference/direct_toward_state.h"
#include "expressions/reference/literal_terms.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/transition_parser.h"
#include "patterns/pattern_generator.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

// A mechanism taken through the model and the pattern generator, as Run sees it.
struct Derivation {
    explicit Derivation(const std::vector<std::string>& lines)
        : transitions(parseTransitions(lines)) {
        // numberLinks changes the transitions in place, so it runs before buildMatrices takes
        // them; the generator in turn needs the finished link matrix.
        numberLinks(transitions);
        linkMatrix = buildMatrices(transitions).linkMatrix;
        generator.generate(linkMatrix);
    }
    ExpressionBuilder builder() const {
        return ExpressionBuilder(transitions, generator.patterns(),
                                 static_cast<std::int32_t>(linkMatrix.size()));
    }
    LiteralTerms literal() const {
        return LiteralTerms(transitions, generator.patterns(),
                            static_cast<std::int32_t>(linkMatrix.size()));
    }
    std::string script() const {
        std::string bytes;
        StringSink sink(bytes);
        builder().writeScript(sink);
        return bytes;
    }

    TransitionList transitions;
    LinkMatrix linkMatrix;
    PatternGenerator generator;
};

// Link 1 joins states 1 and 2, link 2 joins 1 and 3, and link 3 joins 2 and 3. The line order also
// fixes the script's inputs, from k1 as K(1) to k-3 as K(6).
const std::vector<std::string> threeStateCycle{"1 2 k1",  "2 1 k-1", "2 3 k2",
                                               "3 2 k-2", "3 1 k3",  "1 3 k-3"};

// Copies the levels state, term and factor in their order into owned strings, so a comparison also
// checks the order of the factors.
std::vector<std::vector<std::vector<std::string>>> namesOf(const StateTerms& terms) {
    std::vector<std::vector<std::vector<std::string>>> names;
    for (const auto& state : terms) {
        auto& sums = names.emplace_back();
        for (const Term& term : state)
            sums.emplace_back(term.begin(), term.end());
    }
    return names;
}

struct DirectCase {
    const char* name;
    EdgeList candidates;
    std::int32_t target;
    EdgeList chosen;
};

class DirectTowardState : public testing::TestWithParam<DirectCase> {};

TEST_P(DirectTowardState, ChoosesLinksInAttachmentOrder) {
    // Copied because the call uses the list up: it must be empty afterwards, even if some links
    // were not chosen. For target 1 with 2->1, 2->3 and 3->2, the link 2->1 attaches state 2, then
    // 3->2 attaches state 3, and 2->3 is dropped because state 2 already has its way out.
    EdgeList candidates = GetParam().candidates;
    EXPECT_EQ(directTowardState(candidates, GetParam().target), GetParam().chosen);
    EXPECT_TRUE(candidates.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DirectTowardState,
    testing::Values(
        // The three-state cycle, every pattern and state.
        DirectCase{"State1Pattern12", {{2, 1}, {3, 1}}, 1, {{2, 1}, {3, 1}}},
        DirectCase{"State1Pattern13", {{2, 1}, {2, 3}, {3, 2}}, 1, {{2, 1}, {3, 2}}},
        DirectCase{"State1Pattern23", {{3, 1}, {2, 3}, {3, 2}}, 1, {{3, 1}, {2, 3}}},
        DirectCase{"State2Pattern12", {{1, 2}, {3, 1}, {1, 3}}, 2, {{1, 2}, {3, 1}}},
        DirectCase{"State2Pattern13", {{1, 2}, {3, 2}}, 2, {{1, 2}, {3, 2}}},
        DirectCase{"State2Pattern23", {{3, 1}, {1, 3}, {3, 2}}, 2, {{3, 2}, {1, 3}}},
        DirectCase{"State3Pattern12", {{1, 2}, {2, 1}, {1, 3}}, 3, {{1, 3}, {2, 1}}},
        DirectCase{"State3Pattern13", {{1, 2}, {2, 1}, {2, 3}}, 3, {{2, 3}, {1, 2}}},
        DirectCase{"State3Pattern23", {{1, 3}, {2, 3}}, 3, {{1, 3}, {2, 3}}},
        // A link back into an attached state is never chosen.
        DirectCase{"SixStateTree",
                   {{1, 4}, {4, 1}, {2, 5}, {5, 2}, {5, 3}, {3, 5}, {5, 4}, {4, 5}, {5, 6}},
                   6,
                   {{5, 6}, {2, 5}, {3, 5}, {4, 5}, {1, 4}}},
        // 1->2 cannot be reached once 2->3 is chosen: the procedure stops.
        DirectCase{"OneWayLinkOutOfReach", {{1, 2}, {2, 3}}, 3, {{2, 3}}},
        DirectCase{"NoCandidates", {}, 1, {}}),
    CaseName());

TEST(LiteralTerms, CollectsAndDirectsTheWorkedExample) {
    const Derivation cycle(threeStateCycle);
    const LiteralTerms builder = cycle.literal();
    // Links that leave the target are not collected: pattern [1, 3] has the directions 1->2, 2->1,
    // 2->3 and 3->2, and for state 1 the first is left out.
    EXPECT_EQ(builder.collectCandidates(Pattern{1, 3}, 1), (EdgeList{{2, 1}, {2, 3}, {3, 2}}));
    EXPECT_EQ(builder.collectCandidates(Pattern{1, 2}, 2), (EdgeList{{1, 2}, {3, 1}, {1, 3}}));

    // The entries are zero-based positions in the pattern list. Here each of the three patterns
    // gives one tree for each state.
    const StatePatternLists lists = builder.statePatterns();
    EXPECT_EQ(lists, (StatePatternLists{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}));
    using Names = std::vector<std::vector<std::vector<std::string>>>;
    // Factors stand in attachment order, not in line order: for state 1 the third pattern takes k3
    // for 3->1 before k2 for 2->3.
    EXPECT_EQ(namesOf(builder.stateTerms(lists)),
              (Names{{{"k-1", "k3"}, {"k-1", "k-2"}, {"k3", "k2"}},
                     {{"k1", "k3"}, {"k1", "k-2"}, {"k-2", "k-3"}},
                     {{"k-3", "k-1"}, {"k2", "k1"}, {"k-3", "k2"}}}));
}

TEST(LiteralTerms, StatePatternsListEachPatternOnceAndOnlyWhereItLeads) {
    const TransitionList transitions = [] {
        TransitionList list = parseTransitions({"1 2 k1", "2 1 k2", "1 3 k3"});
        numberLinks(list);
        return list;
    }();
    // Pattern [1] twice (as a two-state row can give it); no transition enters state 1 through
    // link 2.
    const PatternList patterns{{1}, {1}, {2}};
    // Position 1 repeats the pattern at position 0 and must not add its tree a second time. Link 2
    // joins states 1 and 3, but only 1->3 exists, so position 2 counts for state 3 alone.
    const LiteralTerms builder(transitions, patterns, 3);
    EXPECT_EQ(builder.statePatterns(), (StatePatternLists{{0}, {0}, {2}}));

    const PatternList none;
    EXPECT_EQ(LiteralTerms(transitions, none, 3).statePatterns(), StatePatternLists(3));
}

struct ScriptCase {
    const char* name;
    std::vector<std::string> lines;
    std::string numerators;
};

class ScriptNumerators : public testing::TestWithParam<ScriptCase> {};

// The text searched for first is 16 bytes long, including the blank before E(1). The end is found
// at the line break of the empty line, so the break after the last numerator stays in the result.
// Both headings must be in the script.
std::string numeratorLines(const std::string& script) {
    const auto begin = script.find("%% numerator \r\n ");
    const auto end = script.find("\r\n%% denominator");
    return script.substr(begin + 16, end - begin - 16);
}

TEST_P(ScriptNumerators, AreSumsOfCompleteTrees) {
    EXPECT_EQ(numeratorLines(Derivation(GetParam().lines).script()), GetParam().numerators);
}

INSTANTIATE_TEST_SUITE_P(
    Mechanisms, ScriptNumerators,
    testing::Values(
        ScriptCase{"TwoStates", {"1 2 k1", "2 1 k-1"}, "E(1) = k-1;\r\nE(2) = k1;\r\n"},
        // A state that no tree leads into has numerator 0, which MATLAB can read.
        ScriptCase{"StateWithoutTerms", {"1 2 k1"}, "E(1) = 0;\r\nE(2) = k1;\r\n"},
        // A state in no line leaves its row empty, and so the PatternList.
        ScriptCase{"MissingState", {"1 3 k1", "3 1 k2"}, "E(1) = 0;\r\nE(2) = 0;\r\nE(3) = 0;\r\n"},
        // Parallel transitions add: one factor, names in file order.
        ScriptCase{"ParallelTransitionsAdd",
                   {"1 2 k1", "2 1 km1", "2 1 k2"},
                   "E(1) = (km1+k2);\r\nE(2) = k1;\r\n"},
        ScriptCase{"ParallelTransitionsInATree",
                   {"1 2 a", "2 1 b", "2 3 c", "3 2 d", "3 2 e"},
                   "E(1) = b*(d+e);\r\nE(2) = a*(d+e);\r\nE(3) = c*a;\r\n"},
        // State 3 traps everything: only its tree is complete.
        ScriptCase{"OneWayStepTraps",
                   {"1 2 k1", "2 1 k-1", "2 3 k2"},
                   "E(1) = 0;\r\nE(2) = 0;\r\nE(3) = k2*k1;\r\n"},
        // A transition from a state to itself is never a factor.
        ScriptCase{
            "SelfTransitionIgnored", {"1 1 x", "1 2 a", "2 1 b"}, "E(1) = b;\r\nE(2) = a;\r\n"},
        ScriptCase{"SharedNameKeepsOwnLinks",
                   {"1 2 k", "2 1 j", "2 3 k", "3 2 m"},
                   "E(1) = j*m;\r\nE(2) = k*m;\r\nE(3) = k*k;\r\n"},
        // The single state is the whole steady state: E(1) = 1.
        ScriptCase{"OneState", {"1 1 k"}, "E(1) = 1;\r\n"}),
    CaseName());

// Compares the whole script byte by byte, including the CRLF line ends and the blank that only the
// first line under each heading starts with.
TEST(WriteScript, WorkedExampleGivesTheTwentyOneLines) {
    const std::string expected = "function [E F D] = Expression(K)\r\n"
                                 "% User Supplies the input parameter K\r\n"
                                 "k1 = K(1)\r\n"
                                 "k-1 = K(2)\r\n"
                                 "k2 = K(3)\r\n"
                                 "k-2 = K(4)\r\n"
                                 "k3 = K(5)\r\n"
                                 "k-3 = K(6)\r\n"
                                 "\r\n"
                                 "%% numerator \r\n"
                                 " E(1) = k-1*k3 + k-1*k-2 + k3*k2;\r\n"
                                 "E(2) = k1*k3 + k1*k-2 + k-2*k-3;\r\n"
                                 "E(3) = k-3*k-1 + k2*k1 + k-3*k2;\r\n"
                                 "\r\n"
                                 "%% denominator\r\n"
                                 " D = E(1) + E(2) + E(3);\r\n"
                                 "\r\n"
                                 "%% fractions \r\n"
                                 " F(1) = E(1)/D; \r\n"
                                 "F(2) = E(2)/D; \r\n"
                                 "F(3) = E(3)/D; \r\n";
    EXPECT_EQ(Derivation(threeStateCycle).script(), expected);
}

TEST(WriteScript, TwoStatesAndOneState) {
    EXPECT_EQ(Derivation({"1 2 k1", "2 1 k-1"}).script(),
              "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n"
              "k1 = K(1)\r\nk-1 = K(2)\r\n\r\n%% numerator \r\n E(1) = k-1;\r\nE(2) = k1;\r\n"
              "\r\n%% denominator\r\n D = E(1) + E(2);\r\n\r\n%% fractions \r\n"
              " F(1) = E(1)/D; \r\nF(2) = E(2)/D; \r\n");
    EXPECT_EQ(Derivation({"1 1 k"}).script(),
              "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n"
              "k = K(1)\r\n\r\n%% numerator \r\n E(1) = 1;\r\n"
              "\r\n%% denominator\r\n D = E(1);\r\n\r\n%% fractions \r\n F(1) = E(1)/D; \r\n");
}

TEST(WriteScript, NamesEnterAsBytesUpToTheirFirstNul) {
    // The length 7 is needed: without it the string would end at the NUL and the b would never
    // reach the parser. The cut name and c both lead from state 2 to 1, so the name is also seen
    // inside a sum.
    const std::string script =
        Derivation({"1 2 k\xE9", std::string("2 1 a\0b", 7), "2 1 c"}).script();
    EXPECT_NE(script.find("k\xE9 = K(1)\r\na = K(2)\r\nc = K(3)\r\n"), std::string::npos);
    EXPECT_NE(script.find("E(1) = (a+c);\r\nE(2) = k\xE9;"), std::string::npos);
}

TEST(WriteScript, AppendsToTheSinkAndRepeatsExactly) {
    const Derivation cycle(threeStateCycle);
    std::string bytes = "previous text";
    StringSink sink(bytes);
    cycle.builder().writeScript(sink);
    // 13 is the length of the text already in bytes. The sink still writes to the same string
    // after clear, so the second script starts at position 0.
    const std::string first = bytes.substr(13);
    bytes.clear();
    cycle.builder().writeScript(sink);
    EXPECT_EQ(bytes, first);
    EXPECT_EQ(first.rfind("function", 0), 0u);
}

} // namespace
} // namespace lorimel
