// The numerical check of scripts: the reader of the scripts' language, the steady state of the
// rate matrix, and the verdicts, down to a property test over random mechanisms.
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_graph.h"
#include "model/transition_parser.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
#include "tests/common/random_mechanisms.h"
#include "verification/script_evaluator.h"
#include "verification/script_verification.h"
#include "verification/steady_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lorimel {
namespace {

using Values = std::vector<long double>;

// Parses and runs in one go, so a ScriptError from either stage comes out of this call. input[0]
// is K(1), and each result is found under its output name as a vector, which for a scalar such as
// D holds one value.
std::map<std::string, Values> runScript(std::string_view text, const Values& input) {
    return ScriptProgram(text).run(input);
}

TEST(ScriptProgram, EvaluatesSumsProductsQuotientsAndParentheses) {
    // With K = (2, 3, 5), a is first 2 and then 5, and k-1 is 3, read as one name and not as a
    // difference. E(1) is 5*3 + (5+3)*2 = 31, E(3) is 1.5/5 = 0.3, D is 31.3. The line ends are
    // mixed on purpose of the case: \r\r\n, \r\n and a bare \n must all end a statement.
    const auto results = runScript("function [E F D] = Expression(K)\r\r\n"
                                   "% a comment\r\n"
                                   "a = K(1)\r\n"
                                   "k-1 = K(2)\n"
                                   "a = K(3)\n" // the last assignment counts
                                   "\n"
                                   " E(1) = a*k-1 + (a+k-1)*2;\r\n"
                                   "E(3) = 1.5/a; % after a statement\n"
                                   " D = E(1) + E(2) + E(3);\n"
                                   " F(1) = E(1)/D; \n",
                                   {2, 3, 5});
    EXPECT_EQ(results.at("E"), (Values{15 + 16, 0, 0.3L})); // E(2) filled with 0
    EXPECT_EQ(results.at("D"), (Values{31.3L}));
    EXPECT_EQ(results.at("F"), (Values{31 / 31.3L}));
}

TEST(ScriptProgram, DivisionByZeroGivesInfOrNaN) {
    // D is 0, so F(1) is 0/0 and F(2) is 1/0. Neither throws: the quotients follow floating-point
    // rules and reach the caller as values.
    const auto results = runScript("function [E F D] = Expression(K)\n E(1) = 0;\n E(2) = K(1);\n"
                                   " D = 0;\n F(1) = E(1)/D;\n F(2) = E(2)/D;\n",
                                   {1});
    EXPECT_TRUE(std::isnan(results.at("F")[0]));
    EXPECT_TRUE(std::isinf(results.at("F")[1]));
}

TEST(ScriptProgram, ReportsTheLineOfEveryFault) {
    struct Case {
        const char* script;
        std::size_t line;
        const char* reason;
    };
    const Case cases[] = {
        {"k = K(1)\n", 1, "the script does not begin with a function header"},
        {"% only a comment\n", 1, "the script has no function header"},
        {"function [E F D] = Expression(K)\nE(1) = k2;\n", 2, "\"k2\" is not defined"},
        {"function [E F D] = Expression(K)\nE(1) = K(1) k;\n", 2,
         "unexpected text after the statement"},
        {"function [E F D] = Expression(K)\nE(0) = 1;\n", 2,
         "the index \"0\" is not a positive whole number"},
        {"function [E F D] = Expression(K)\nE(1) = (1 + 2;\n", 2, "')' expected"},
        {"function [E F D] = Expression(K)\nE(1) = 1 - 2;\n", 2,
         "unexpected text after the statement"}, // no subtraction
        {"function [E F D] = Expression(K)\nE(1) = ;\n", 2, "unexpected ';'"},
    };
    for (const Case& c : cases) {
        try {
            // The constructor alone must find these faults; no values of K are given. If it
            // returns, the next line records a failure and the loop goes on to the other scripts.
            ScriptProgram program(c.script);
            ADD_FAILURE() << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.lineNumber(), c.line) << c.script;
            EXPECT_EQ(error.reason(), c.reason) << c.script;
        }
    }
}

TEST(ScriptProgram, RunsVectorsAsMatlabDoes) {
    // A rate constant named E turns the numerators into a vector too early, as in Octave:
    // E(2) = E*k needs E to hold one value.
    const ScriptProgram shadowed("function [E F D] = Expression(K)\nE = K(1)\nk = K(2)\n"
                                 "E(1) = k;\nE(2) = E*k;\nE(3) = E*k;\nD = 1;\nF(1) = 1;\n");
    // The script parses, and only the run fails. With K = (1, 2), E is 1, E(1) = k makes it 2, and
    // E(2) = E*k stores 4 beside it. E now holds two values, so the E*k of the next line has no
    // single value to multiply.
    EXPECT_THROW(shadowed.run({1, 2}), ScriptError);
    const ScriptProgram outOfRange("function [E F D] = Expression(K)\nk = K(3)\n");
    // Whether K(3) exists depends on how many values are passed, so the constructor accepts it and
    // run() throws for an input of two.
    EXPECT_THROW(outOfRange.run({1, 2}), ScriptError);
    const ScriptProgram noOutput("function [E F D] = Expression(K)\nE(1) = 1;\nD = 1;\n");
    // The header promises F, but no statement assigns it; that shows only once the script has run
    // to its end.
    EXPECT_THROW(noOutput.run({}), ScriptError);
}

TEST(ScriptProgram, ReadableNames) {
    // A minus or a quote may be part of a name, and so may a leading digit, as long as the whole
    // does not read as a number: 1k is a name, 1e3 is not. E passes as well, although it is also
    // the name of an output.
    for (const char* name : {"k1", "k-1", "k'", "1k", "E"})
        EXPECT_TRUE(isReadableScriptName(name)) << name;
    for (const char* name : {"", "0", "1.5", "1e3", "a*b", "a+b", "k(1)", "k;", "k%", "a=b"})
        EXPECT_FALSE(isReadableScriptName(name)) << name;
}

TEST(SteadyState, TwoStatesAndTransientStates) {
    // 1 <-> 2 with rates a, b: p = (b, a) / (a + b).
    const SteadyState pair = steadyState({{0, 3}, {1, 0}});
    ASSERT_EQ(pair.closedClasses, (std::vector<std::vector<std::int32_t>>{{1, 2}}));
    EXPECT_NEAR(static_cast<double>(pair.fractions[0]), 0.25, 1e-15);
    EXPECT_NEAR(static_cast<double>(pair.fractions[1]), 0.75, 1e-15);

    // 3 empties into the pair 1, 2 and keeps nothing.
    const SteadyState drained = steadyState({{0, 2, 0}, {5, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(drained.closedClasses, (std::vector<std::vector<std::int32_t>>{{1, 2}}));
    // A state outside the closed class gets exactly 0, not a small remainder of the elimination,
    // hence the exact comparison. The pair shares the whole: 1 -> 2 at 2 and 2 -> 1 at 5 give
    // state 1 the fraction 5/7.
    EXPECT_EQ(drained.fractions[2], 0.0L);
    EXPECT_NEAR(static_cast<double>(drained.fractions[0]), 5.0 / 7, 1e-15);

    // A state without any rate is a closed class by itself and holds everything.
    const SteadyState single = steadyState({{0}});
    EXPECT_EQ(single.fractions, (Values{1}));
}

TEST(SteadyState, SeveralClosedClassesHaveNoFractions) {
    // 1 -> 2 and 1 -> 3 with 2 and 3 absorbing; state 4 stands alone.
    const SteadyState split = steadyState({{0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // State 1 can leave and never return, so it belongs to no closed class. Where the chain ends
    // up depends on where it starts, and the empty fractions say that there is no single answer.
    EXPECT_EQ(split.closedClasses, (std::vector<std::vector<std::int32_t>>{{2}, {3}, {4}}));
    EXPECT_TRUE(split.fractions.empty());
}

TEST(SteadyState, BalancesEveryStateOfARandomChain) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> rate(0.1, 10);
    const std::size_t n = 7;
    RateMatrix rates(n, Values(n, 0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // The ring 1 -> 2 -> ... -> 7 -> 1 is always present, so every state reaches every
            // other and there is exactly one closed class. Each further arc appears with a chance
            // of about 0.39, as (4 - 0.1) / 9.9. The draw that decides on an arc is separate from
            // the draw of its rate.
            if (i != j && (j == (i + 1) % n || rate(random) < 4))
                rates[i][j] = rate(random);
        }
    }
    const SteadyState steady = steadyState(rates);
    // Must stop the test on failure: the loops below index fractions up to n - 1, and it would be
    // empty if several closed classes were found.
    ASSERT_EQ(steady.fractions.size(), n);
    long double total = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // What flows into j equals what flows out of it.
        long double in = 0, out = 0;
        for (std::size_t i = 0; i < n; ++i) {
            in += steady.fractions[i] * rates[i][j];
            out += steady.fractions[j] * rates[j][i];
        }
        EXPECT_NEAR(static_cast<double>(in - out), 0, 1e-15);
        total += steady.fractions[j];
    }
    // The balance above holds for any multiple of the solution, even for all zeros; only the sum
    // fixes its scale.
    EXPECT_NEAR(static_cast<double>(total), 1, 1e-15);
}

struct Derived {
    Workspace workspace;
    std::string script;
};

// Derives the script by the directed or the default route and checks it against the transitions of
// the same workspace, so that K(i) and the links keep the same numbering. The size of the kinetic
// matrix is the number of states.
VerificationReport verify(const std::vector<std::string>& lines, bool directed) {
    Workspace workspace;
    openMechanism(workspace, lines);
    const std::string script =
        directed ? directedScript(workspace) : runMechanism(workspace).script;
    return verifyScript(script, workspace.transitionList,
                        static_cast<std::int32_t>(workspace.kineticMatrix.size()));
}

// The steps 1 - 2 and 2 - 3 go both ways, but 3 -> 1 has no way back: this single step is what
// sets the two routes apart in the tests below.
const std::vector<std::string> michaelisMentenIrreversible{"1 2 k1", "2 1 km1", "2 3 k2", "3 2 km2",
                                                           "3 1 k3"};

TEST(Verification, BothRoutesOfAReversibleMechanismVerify) {
    const std::vector<std::string> cycle{"1 2 k1",  "2 1 k-1", "2 3 k2",
                                         "3 2 k-2", "3 1 k3",  "1 3 k-3"};
    for (bool directed : {false, true}) {
        const VerificationReport report = verify(cycle, directed);
        EXPECT_EQ(report.outcome, VerificationOutcome::Verified);
        ASSERT_EQ(report.states.size(), 3u);
        // The whole text is compared, so a change to the number of rate sets, the tolerance or the
        // wording must be made here too.
        EXPECT_EQ(verificationText(report, directed),
                  "F compared with the steady state of the rate matrix for 5 sets of random rate "
                  "constants (long double, relative tolerance 1e-09):\n"
                  "F(1) matches\nF(2) matches\nF(3) matches\nverified\n");
    }
}

TEST(Verification, TheDefaultScriptOfOneWayStepsDiffersAndPointsToDirected) {
    const VerificationReport report = verify(michaelisMentenIrreversible, false);
    EXPECT_EQ(report.outcome, VerificationOutcome::Differs);
    // Only the step without a reverse is listed, written with its states and its rate constant;
    // the four links of the two reversible steps stay out.
    EXPECT_EQ(report.oneWaySteps, (std::vector<std::string>{"3 -> 1 k3"}));
    const std::string text = verificationText(report, false);
    EXPECT_NE(text.find("not verified: F differs from the steady state in 3 of 3 states\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("(3 -> 1 k3), for which the default script is incomplete; lorimel-cli "
                        "--directed derives the complete script"),
              std::string::npos)
        << text;
    // The same mechanism passes with the directed script, so the difference above comes from the
    // default script and not from the steady state it is compared with.
    EXPECT_EQ(verify(michaelisMentenIrreversible, true).outcome, VerificationOutcome::Verified);
}

TEST(Verification, ADenominatorOfZeroIsReportedNotDividedBy) {
    // The pattern route finds nothing here: every numerator is 0.
    const VerificationReport report = verify({"3 2 k1", "2 1 k2", "1 2 k3"}, false);
    // State 3 drains into the pair 1, 2, which is the only closed class. A unique steady state
    // therefore exists, and the 0/0 of the script counts as a difference, not as NotUnique.
    EXPECT_EQ(report.outcome, VerificationOutcome::Differs);
    // The zeros come from the structure of the script and not from an unlucky draw, so every set
    // of rates must show them.
    EXPECT_EQ(report.zeroDenominatorSets, report.rateSets);
    const std::string text = verificationText(report, false);
    EXPECT_NE(text.find("D is 0 for every set: every numerator is 0, so the script's F is 0/0.\n"
                        "F(1) differs: NaN in the script, "),
              std::string::npos)
        << text;
    EXPECT_EQ(verify({"3 2 k1", "2 1 k2", "1 2 k3"}, true).outcome, VerificationOutcome::Verified);
}

TEST(Verification, SeveralClosedClassesAreNotAMismatch) {
    // 1 -> 2 one way; state 3 only returns to itself.
    const VerificationReport report = verify({"1 2 a", "3 3 x"}, true);
    EXPECT_EQ(report.outcome, VerificationOutcome::NotUnique);
    // State 2 has no way out and the self-link of state 3 leads nowhere else, so no tree can bring
    // all states into one. Every numerator is then an empty sum.
    EXPECT_TRUE(report.numeratorsAllZero);
    EXPECT_EQ(report.closedClasses, (std::vector<std::vector<std::int32_t>>{{2}, {3}}));
    EXPECT_EQ(verificationText(report, true),
              "The steady state is not unique: the mechanism has 2 closed classes of states, "
              "each with a steady state of its own (state 2; state 3).\n"
              "The script's numerators are all 0, as the tree theorem gives for such a "
              "mechanism, so its F is 0/0.\n"
              "not verified: there is no unique steady state to compare F with\n");
}

TEST(Verification, AWrongScriptIsCaught) {
    Workspace workspace;
    openMechanism(workspace, michaelisMentenIrreversible);
    std::string script = directedScript(workspace);
    // The altered product must occur in the derived script, or the replacement would have nothing
    // to act on. Both products are five characters long and use defined names, so the script still
    // runs and only its values are wrong.
    const std::size_t at = script.find("k3*k2");
    ASSERT_NE(at, std::string::npos);
    script.replace(at, 5, "k3*k1"); // one factor taken from the wrong step
    const VerificationReport report = verifyScript(script, workspace.transitionList, 3);
    EXPECT_EQ(report.outcome, VerificationOutcome::Differs);
    // The report is for a directed script already, so the hint to use that route must not appear.
    EXPECT_EQ(verificationText(report, true).find("--directed derives"), std::string::npos);

    // A name on two lines is the rate constant of the later one; a script that keeps the
    // earlier value is wrong.
    Workspace shared;
    // Links 1 and 3 share the name k, so the script assigns k = K(1) and later k = K(3), and the
    // last assignment counts for both links.
    openMechanism(shared, {"1 2 k", "2 1 c", "2 1 k"});
    std::string twice = directedScript(shared);
    EXPECT_EQ(verifyScript(twice, shared.transitionList, 2).outcome, VerificationOutcome::Verified);
    const std::size_t last = twice.find("k = K(3)\r\n");
    ASSERT_NE(last, std::string::npos);
    // Ten characters: the eight of the assignment and its \r\n. Without them k keeps K(1), and the
    // rates no longer agree with those of the check.
    twice.erase(last, 10);
    EXPECT_EQ(verifyScript(twice, shared.transitionList, 2).outcome, VerificationOutcome::Differs);
}

TEST(Verification, ScriptsThatCannotBeEvaluated) {
    struct Case {
        std::vector<std::string> lines;
        std::string script; // empty: the directed script
        std::string problem;
    };
    // Every mechanism here has two states and two links. The first three fail on a rate-constant
    // name, the third because two spaces leave the name empty. The fourth fails in parsing. The
    // fifth runs but gives E and F one value where two are needed, and the sixth asks for K(3) of
    // two values.
    const std::vector<Case> cases{
        {{"1 2 a*b", "2 1 c"},
         "",
         "the rate-constant name \"a*b\" cannot be read back from the script: it holds '*', "
         "which the script uses itself"},
        {{"1 2 0", "2 1 c"},
         "",
         "the rate-constant name \"0\" cannot be read back from the script: it reads as a "
         "number"},
        {{"1 2  a", "2 1 c"},
         "",
         "an empty rate-constant name cannot be read back from the script"},
        {{"1 2 a", "2 1 c"},
         "E(1) = a;\n",
         "the script cannot be read: line 1: the script does not begin with a function header"},
        {{"1 2 a", "2 1 c"},
         "function [E F D] = Expression(K)\na = K(1)\nE(1) = a;\nD = a;\nF(1) = 1;\n",
         "the script does not give E, F (one value per state, 2) and D (one value)"},
        {{"1 2 a", "2 1 c"},
         "function [E F D] = Expression(K)\na = K(3)\n",
         "the script fails: line 2: K(3) does not exist: K holds 2 values"},
    };
    for (const Case& c : cases) {
        Workspace workspace;
        openMechanism(workspace, c.lines);
        const std::string script = c.script.empty() ? directedScript(workspace) : c.script;
        const VerificationReport report = verifyScript(script, workspace.transitionList, 2);
        EXPECT_EQ(report.outcome, VerificationOutcome::CannotEvaluate);
        EXPECT_EQ(report.problem, c.problem);
        EXPECT_EQ(verificationText(report, true), "not verified: " + c.problem + "\n");
    }
}

bool everyStepBothWays(const TransitionList& transitions, std::int32_t n) {
    return MechanismGraph(transitions, n).oneWayDirections().empty();
}

// Verified, or several closed classes for which the script rightly gives no numerator.
::testing::AssertionResult holdsUp(const VerificationReport& report) {
    // NotUnique alone is not enough: if a numerator were not 0, the script would claim a
    // distribution that does not exist.
    if (report.outcome == VerificationOutcome::Verified ||
        (report.outcome == VerificationOutcome::NotUnique && report.numeratorsAllZero))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << verificationText(report, true);
}

TEST(Verification, RandomMechanismsVerifyByTheDirectedRouteAndByPatternsWhenReversible) {
    // The fixed seed makes each run draw the same mechanisms, so a failure can be repeated.
    std::mt19937 random(99);
    int verifiedDefaults = 0;
    int verifiedOneWay = 0;
    for (int round = 0; round < 600; ++round) {
        const std::vector<std::string> lines =
            testing::randomMechanism(random, {6, round % 2 == 0, true});
        Workspace workspace;
        // This workspace serves only to look at the transitions; verify() opens the mechanism
        // afresh for each route.
        openMechanism(workspace, lines);
        const auto n = static_cast<std::int32_t>(workspace.kineticMatrix.size());
        std::string joined;
        for (const std::string& line : lines)
            joined += line + "; ";

        const VerificationReport directed = verify(lines, true);
        EXPECT_TRUE(holdsUp(directed)) << joined;
        // With a one-way step the default script is incomplete and may rightly differ, so only the
        // directed route is judged for such a mechanism.
        if (!everyStepBothWays(workspace.transitionList, n)) {
            // A NotUnique result passes holdsUp() but is not counted, since no fractions were
            // compared.
            verifiedOneWay += directed.outcome == VerificationOutcome::Verified ? 1 : 0;
            continue;
        }
        const VerificationReport patterns = verify(lines, false);
        EXPECT_TRUE(holdsUp(patterns)) << joined;
        verifiedDefaults += patterns.outcome == VerificationOutcome::Verified ? 1 : 0;
    }
    // The mechanisms are not all degenerate.
    EXPECT_GT(verifiedDefaults, 100);
    // Without these lower bounds the test would still pass if every mechanism had several closed
    // classes and no script were ever compared with a steady state.
    EXPECT_GT(verifiedOneWay, 100);
}

} // namespace
} // namespace lorimel
