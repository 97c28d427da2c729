// The output languages and shapes: the compact state elimination against the directed tree sums,
// its handling of states without a way out or a way in, the printers' statements and the
// naming rules of every language.
#include "expressions/directed_expression_builder.h"
#include "expressions/printers/compact_elimination.h"
#include "expressions/printers/compact_script.h"
#include "expressions/printers/language_names.h"
#include "expressions/printers/latex_names.h"
#include "expressions/printers/latex_printer.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/printers/python_printer.h"
#include "expressions/printers/sympy_printer.h"
#include "expressions/reference/literal_directed_terms.h"
#include "model/rate_field.h"
#include "model/text_bytes.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
#include "session/workspace.h"
#include "tests/common/case_name.h"
#include "tests/common/random_mechanisms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <unordered_map>

namespace lorimel {
namespace {

struct Opened {
    Workspace workspace;
    std::int32_t states = 0;
};

Opened open(const std::vector<std::string>& lines) {
    Opened opened;
    openMechanism(opened.workspace, lines);
    opened.states = static_cast<std::int32_t>(opened.workspace.kineticMatrix.size());
    return opened;
}

using Key = std::tuple<int, std::int32_t, std::int32_t>;

// All three fields enter the key, so a field that a kind does not use must hold the same value
// wherever the variable is named; numerator() looks up with 0 as the second number.
Key keyOf(const Variable& variable) {
    return {static_cast<int>(variable.kind), variable.first, variable.second};
}

// Runs the statements in long double, as a client would; counts divisions by zero.
class Evaluator {
public:
    explicit Evaluator(const std::vector<long double>& rates,
                       const std::vector<long double>& concentrations = {})
        : rates_(rates), concentrations_(concentrations) {}

    // F = E / D divides by zero where no state has trees, as the expanded script does.
    void run(const Assignment& assignment) {
        const int before = divisionsByZero_;
        // The right side is evaluated before the map entry is created, so a statement that reads
        // its own target without an earlier write is still caught by the lookup in value(). A
        // later statement for the same target replaces the value, as in the printed script.
        values_[keyOf(assignment.target)] = value(assignment.value);
        if (assignment.target.kind == Variable::Kind::Fraction)
            divisionsByZero_ = before;
    }
    // Gives NaN for a state without a statement. Comparisons with NaN are false, so the callers'
    // EXPECT_LE then fails instead of accepting a missing numerator.
    long double numerator(std::int32_t state) const {
        auto found = values_.find(keyOf({Variable::Kind::Numerator, state, 0}));
        return found == values_.end() ? std::nanl("") : found->second;
    }
    int divisionsByZero() const { return divisionsByZero_; }

private:
    long double value(const Expr& expression) {
        switch (expression.kind) {
        case Expr::Kind::Integer:
            return static_cast<long double>(expression.integer);
        case Expr::Kind::RateInput:
            return rates_.at(static_cast<std::size_t>(expression.line - 1));
        case Expr::Kind::Concentration:
            return concentrations_.at(static_cast<std::size_t>(expression.line - 1));
        case Expr::Kind::Reference: {
            auto found = values_.find(keyOf(expression.variable));
            EXPECT_NE(found, values_.end()) << "read before it is written";
            return found == values_.end() ? std::nanl("") : found->second;
        }
        case Expr::Kind::Sum: {
            long double sum = 0;
            for (const Expr& operand : expression.operands)
                sum += value(operand);
            return sum;
        }
        case Expr::Kind::Product: {
            long double product = 1;
            for (const Expr& operand : expression.operands)
                product *= value(operand);
            return product;
        }
        case Expr::Kind::NumeratorSum: {
            long double sum = 0;
            // Adds the numerators written so far, so a sum placed before the last numerator would
            // come out short. Inside the loop, value is the map entry and not the method.
            for (const auto& [key, value] : values_) {
                if (std::get<0>(key) == static_cast<int>(Variable::Kind::Numerator))
                    sum += value;
            }
            return sum;
        }
        case Expr::Kind::Quotient: {
            // Operand 1 is the divisor. A zero is counted and the division still done, which under
            // IEEE arithmetic gives infinity or NaN rather than a trap.
            const long double divisor = value(expression.operands[1]);
            if (divisor == 0)
                ++divisionsByZero_;
            return value(expression.operands[0]) / divisor;
        }
        }
        return 0;
    }

    // Held by reference, so the caller's vector must outlive the evaluator.
    const std::vector<long double>& rates_;
    // Copied, because the constructor's default argument is a temporary that is gone after the
    // call; a reference would dangle.
    std::vector<long double> concentrations_;
    std::map<Key, long double> values_;
    int divisionsByZero_ = 0;
};

// The directed tree sums of every state at the given rate of each line (a name takes the value
// of its last line, parallel lines add), from the terms of the directed route.
std::vector<long double> treeSums(const Opened& opened, const std::vector<long double>& rates) {
    const TransitionList& transitions = opened.workspace.transitionList;
    std::unordered_map<std::string_view, long double> valueOfName;
    for (std::size_t line = 0; line < transitions.size(); ++line)
        valueOfName[untilNul(transitions[line].rateName)] = rates[line];
    const DirectedExpressionBuilder builder(transitions, opened.states);
    std::unordered_map<std::string_view, long double> valueOfFactor;
    // Gives each directed factor the sum over the lines that run the same way. Factors are keyed
    // by their text, so equal texts on two links share one entry; this fits because one name has
    // one value.
    for (const GraphLink& link : builder.graph().links()) {
        for (const GraphDirection& direction : link.directions) {
            long double sum = 0;
            for (const Transition& transition : transitions) {
                if (transition.fromState == direction.step.from &&
                    transition.toState == direction.step.to)
                    sum += valueOfName[untilNul(transition.rateName)];
            }
            valueOfFactor[direction.factor] = sum;
        }
    }
    std::vector<long double> sums;
    // A state with no terms sums to 0, while a term with no factors counts as 1; the two starting
    // values keep these cases apart.
    for (const std::vector<Term>& terms : literalDirectedTerms(builder.graph())) {
        long double sum = 0;
        for (const Term& term : terms) {
            long double product = 1;
            for (std::string_view factor : term)
                product *= valueOfFactor.at(factor);
            sum += product;
        }
        sums.push_back(sum);
    }
    return sums;
}

std::vector<long double> randomRates(std::mt19937& random, std::size_t count) {
    // Rates lie between 0.1 and 10, spread evenly in the exponent. None is zero, so a zero
    // numerator can come only from the structure of the mechanism.
    std::uniform_real_distribution<long double> exponent(-1, 1);
    std::vector<long double> rates(count);
    for (long double& rate : rates)
        rate = std::pow(10.0L, exponent(random));
    return rates;
}

// Compares the compact numerators with the tree sums at random rates; returns the statements.
CompactCounts expectCompactMatchesTrees(const std::vector<std::string>& lines, std::mt19937& random,
                                        const std::string& label) {
    const Opened opened = open(lines);
    const std::vector<long double> rates =
        randomRates(random, opened.workspace.transitionList.size());
    Evaluator evaluator(rates);
    const CompactCounts counts =
        eliminateStates(opened.workspace.transitionList, opened.states,
                        [&](const Assignment& assignment) { evaluator.run(assignment); });
    // A state with no way out has the exit sum 0. The elimination has to avoid dividing by it,
    // because infinity or NaN would spread into the numerators.
    EXPECT_EQ(evaluator.divisionsByZero(), 0) << label;
    const std::vector<long double> expected = treeSums(opened, rates);
    for (std::int32_t state = 1; state <= opened.states; ++state) {
        const long double want = expected[static_cast<std::size_t>(state - 1)];
        const long double got = evaluator.numerator(state);
        // The bound is relative to the larger value. When both are 0 the bound is 0 too and only
        // exact equality passes, which is the case for states that no tree leads into.
        EXPECT_LE(std::fabs(got - want), 1e-15L * std::max(std::fabs(want), std::fabs(got)))
            << label << ": E(" << state << ") = " << static_cast<double>(got) << ", trees "
            << static_cast<double>(want);
    }
    return counts;
}

TEST(CompactElimination, EqualsTheTreeSumsOfRandomMechanisms) {
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        // Six rounds in a row cover all four combinations of the two flags. Mechanisms and rates
        // come from one generator with a fixed seed, so a failing round repeats, but only after
        // the rounds before it have drawn their numbers.
        const std::vector<std::string> lines =
            testing::randomMechanism(random, {7, round % 3 == 0, round % 2 == 0});
        expectCompactMatchesTrees(lines, random, "round " + std::to_string(round));
        if (HasFailure())
            return;
    }
}

TEST(CompactElimination, HandlesStatesWithoutAWayOutOrInFromTheStructure) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // In the chain, states 1 and 2 never lead back to 3, so E(3) and E(4) are 0 while E(1) is
    // d*b*a and E(2) is c*b*a. With two closed classes, two absorbing states or an unnamed state,
    // no tree can span the mechanism, and the numerators must all be exactly 0.
    const Case cases[] = {
        {"one state", {"1 1 k"}},
        {"an absorbing state", {"1 2 a", "2 1 b", "2 3 c"}},
        {"a state nothing reaches", {"3 1 a", "1 2 b", "2 1 c"}},
        {"a chain of states nothing reaches", {"4 3 a", "3 1 b", "1 2 c", "2 1 d", "3 4 e"}},
        {"two closed classes", {"1 2 a", "2 1 b", "3 4 c", "4 3 d", "5 1 e", "5 3 f"}},
        {"two absorbing states", {"2 1 a", "2 3 b"}},
        {"a state no line names", {"1 3 a", "3 1 b"}},
        {"a one-way cycle", {"1 2 a", "2 3 b", "3 1 c"}},
        {"parallel and self transitions", {"1 2 a", "1 2 b", "2 2 c", "2 1 d", "0 1 e"}},
        {"a name on two lines", {"1 2 k", "2 1 j", "2 3 k", "3 2 j", "3 1 i"}},
    };
    std::mt19937 random(7);
    for (const Case& c : cases)
        expectCompactMatchesTrees(c.lines, random, c.what);
}

TEST(CompactElimination, TakesEachRateAsItsConstantTimesItsConcentrations) {
    const std::vector<std::vector<std::string>> mechanisms = {
        {"1 2 k1*A", "2 1 k2", "2 3 k3*A*B", "3 1 k4", "1 3 k5*B*B"},
        // Parallel lines, and k1 again on line 4, where it keeps the value of line 1.
        {"1 2 k1*A", "1 2 k6", "2 1 k2", "2 3 k1*A", "3 2 k3", "3 1 k4*B*A*A"},
    };
    std::mt19937 random(21);
    for (const std::vector<std::string>& lines : mechanisms) {
        const Opened opened = open(lines);
        const RateVariables variables = readRateVariables(opened.workspace.transitionList);
        const std::vector<long double> constants = randomRates(random, lines.size());
        const std::vector<long double> concentrations =
            randomRates(random, variables.species.size());
        // The rate of every line as the trees take it.
        std::vector<long double> rates;
        for (const RateVariables::Line& line : variables.lines) {
            // firstLine counts from 0, while the line numbers in the statements start at 1. For
            // k4*B*A*A the loop multiplies the constant by B to the power 1 and by A to the power
            // 2.
            long double rate = constants[variables.firstLine[line.constant]];
            for (const SpeciesPower& factor : line.concentrations)
                rate *= std::pow(concentrations[factor.species], factor.power);
            rates.push_back(rate);
        }
        Evaluator evaluator(constants, concentrations);
        eliminateStates(
            opened.workspace.transitionList, opened.states,
            [&](const Assignment& assignment) { evaluator.run(assignment); }, &variables);
        const std::vector<long double> expected = treeSums(opened, rates);
        for (std::int32_t state = 1; state <= opened.states; ++state) {
            const long double want = expected[static_cast<std::size_t>(state - 1)];
            const long double got = evaluator.numerator(state);
            EXPECT_LE(std::fabs(got - want), 1e-15L * std::max(std::fabs(want), std::fabs(got)))
                << lines.front() << ": E(" << state << ")";
        }
    }
}

TEST(CompactElimination, TakesAtMostAThirdOfTheCubeOfTheStatesInUpdates) {
    std::mt19937 random(3);
    for (int n : {3, 7, 30}) {
        std::vector<std::string> lines;
        for (int from = 1; from <= n; ++from) {
            for (int to = 1; to <= n; ++to) {
                if (from != to)
                    lines.push_back(std::to_string(from) + " " + std::to_string(to) + " k" +
                                    std::to_string(lines.size() + 1));
            }
        }
        const Opened opened = open(lines);
        const CompactCounts counts = eliminateStates(opened.workspace.transitionList, opened.states,
                                                     [](const Assignment&) {});
        // A complete mechanism of n states has n to the power n - 2 trees into each state: 3 for 3
        // states and 16807 for 7, but 30^28 for 30, far too many to sum term by term.
        if (n < 30)
            expectCompactMatchesTrees(lines, random, "complete");
        EXPECT_LE(static_cast<double>(counts.updates), n * n * n / 3.0) << n;
    }
    // A ladder eliminated from its ends fills in little.
    std::vector<std::string> ladder;
    // 14 rungs give 28 states, the top ones numbered 1 to 14 and the bottom ones 15 to 28. They
    // are joined by 40 links in both directions, so 80 lines.
    const int rungs = 14;
    for (int r = 1; r <= rungs; ++r) {
        const int top = r;
        const int bottom = r + rungs;
        auto both = [&](int a, int b) {
            ladder.push_back(std::to_string(a) + " " + std::to_string(b) + " k" +
                             std::to_string(ladder.size() + 1));
            ladder.push_back(std::to_string(b) + " " + std::to_string(a) + " k" +
                             std::to_string(ladder.size() + 1));
        };
        both(top, bottom);
        if (r < rungs) {
            both(top, top + 1);
            both(bottom, bottom + 1);
        }
    }
    const Opened opened = open(ladder);
    const CompactCounts counts =
        eliminateStates(opened.workspace.transitionList, opened.states, [](const Assignment&) {});
    // The general bound for 28 states would be about 7317, so a limit of 400 holds only if the
    // order of elimination keeps new links rare.
    EXPECT_LE(counts.updates, 400u);
}

// The longest sum or product in a statement's value, at any depth.
std::size_t widestOperation(const Expr& expression) {
    std::size_t widest = expression.operands.size();
    for (const Expr& operand : expression.operands)
        widest = std::max(widest, widestOperation(operand));
    return widest;
}

TEST(CompactElimination, KeepsEveryStatementWithinAThousandOperands) {
    // A hub and 1200 states around it: the hub's numerator is the product of 1200 exit sums;
    // 1100 parallel lines from the hub to state 2.
    std::vector<std::string> lines;
    for (int leaf = 2; leaf <= 1201; ++leaf) {
        lines.push_back("1 " + std::to_string(leaf) + " a" + std::to_string(leaf));
        lines.push_back(std::to_string(leaf) + " 1 b" + std::to_string(leaf));
    }
    // With a2 this makes 1101 parallel lines from state 1 to 2, so the plain sum for that rate
    // would have over a thousand operands.
    for (int copy = 0; copy < 1100; ++copy)
        lines.push_back("1 2 c" + std::to_string(copy));
    const Opened opened = open(lines);
    std::size_t widest = 0;
    eliminateStates(opened.workspace.transitionList, opened.states,
                    [&](const Assignment& assignment) {
                        widest = std::max(widest, widestOperation(assignment.value));
                    });
    EXPECT_LE(widest, operandsPerStatement);
    // A star has exactly one tree into each state once parallel lines are added up, so the direct
    // sums stay cheap even with 1201 states, and the divided statements can be checked for their
    // value as well.
    std::mt19937 random(5);
    expectCompactMatchesTrees(lines, random, "star");
}

std::string compactText(const std::vector<std::string>& lines, const ScriptPrinter& printer) {
    const Opened opened = open(lines);
    std::string bytes;
    StringSink sink(bytes);
    writeCompactScript(sink, opened.workspace.transitionList, opened.states, printer);
    return bytes;
}

TEST(CompactScript, EachLanguageSpellsTheSameStatements) {
    const std::vector<std::string> lines = {"1 2 a", "2 1 b", "2 1 c"};
    // Eliminating state 1 gives s1 = K(1); the remaining state 2 takes E(2) = s1, and E(1) =
    // E(2)*q2_1/s1 comes to K(2) + K(3). These are the tree sums a and b + c.
    EXPECT_EQ(compactText(lines, MatlabPrinter()),
              "function [E F D] = Expression(K)\n"
              "% The steady state by eliminating states one at a time, with additions, "
              "multiplications and\n% divisions only: q<i>_<j> is the working rate from state i "
              "to state j, s<k> the exit sum of\n% state k when it is eliminated. K(i) is the "
              "rate constant of line i.\n"
              "E = zeros(1, 2);\nF = zeros(1, 2);\nq1_2 = K(1);\nq2_1 = K(2) + K(3);\n"
              "s1 = q1_2;\nE(2) = s1;\nE(1) = E(2)*q2_1/s1;\nD = sum(E);\n"
              "F(1) = E(1)/D;\nF(2) = E(2)/D;\n");
    const std::string python = compactText(lines, PythonPrinter());
    EXPECT_NE(python.find("    q2_1 = K[1] + K[2]\n    s1 = q1_2\n    E[1] = s1\n"
                          "    E[0] = E[1]*q2_1/s1\n    D = sum(E)\n"),
              std::string::npos)
        << python;
    EXPECT_NE(python.find("    return E, F, D\n"), std::string::npos);
    // The SymPy script lists the rate names themselves as its inputs, and the underscore in front
    // of its working variables keeps them apart from a rate named s1.
    const std::string sympy = compactText(lines, SympyPrinter());
    EXPECT_NE(sympy.find("K = [a, b, c]\n"), std::string::npos) << sympy;
    EXPECT_NE(sympy.find("_q2_1 = K[1] + K[2]\n_s1 = _q1_2\nE[1] = _s1\n"), std::string::npos)
        << sympy;
}

TEST(ExpressionText, ParenthesisesOnlyWhereThePrecedenceNeedsIt) {
    const MatlabPrinter printer;
    auto ref = [](std::int32_t i) { return Expr::reference({Variable::Kind::ExitSum, i, 0}); };
    using K = Expr::Kind;
    struct Case {
        Expr expression;
        const char* text;
    };
    // A product as divisor needs its parentheses: with 12, 2 and 3, s1/(s2*s3) is 2, while
    // s1/s2*s3 is read from the left as 18. A product as dividend, or a sum that stands alone,
    // needs none.
    const Case cases[] = {
        {Expr::combine(K::Sum, {ref(1), Expr::combine(K::Quotient,
                                                      {Expr::combine(K::Product, {ref(2), ref(3)}),
                                                       ref(4)})}),
         "s1 + s2*s3/s4"},
        {Expr::combine(K::Quotient, {Expr::combine(K::Sum, {ref(1), ref(2)}), ref(3)}),
         "(s1 + s2)/s3"},
        {Expr::combine(K::Quotient, {ref(1), Expr::combine(K::Product, {ref(2), ref(3)})}),
         "s1/(s2*s3)"},
        {Expr::combine(K::Product, {Expr::combine(K::Sum, {ref(1), ref(2)}), ref(3)}),
         "(s1 + s2)*s3"},
        {Expr::combine(K::Sum, {Expr::rateInput(4)}), "K(4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printer.expressionText(c.expression), c.text);
}

TEST(LanguageNames, EachLanguageReportsTheNamesItCannotRun) {
    struct Case {
        OutputLanguage language;
        std::vector<std::string> names;
        std::vector<std::string> reported; // name: suggestion
    };
    // k+1 would become kp1, but that name is in the list, so the suggestion gets _2. Since kp1
    // comes after k+1, a suggestion has to be compared with the whole list and not only with the
    // names already seen. LaTeX reports nothing, since there the names are typeset and not run.
    const Case cases[] = {
        {OutputLanguage::Python,
         {"k1", "k-1", "lambda", "2k", "E", "end", "_k", "k\xe9"},
         {"k-1: km1", "lambda: klambda", "2k: k2k", "E: kE", "k\xe9: k_"}},
        {OutputLanguage::Sympy,
         {"k1", "sympy", "_k", "K", "k+1", "kp1"},
         {"sympy: ksympy", "_k: k_k", "K: kK", "k+1: kp1_2"}},
        {OutputLanguage::Matlab, {"k1", "end", "lambda", "_k"}, {"end: kend", "_k: k_k"}},
        {OutputLanguage::Latex, {"k-1", "\\x", "{"}, {}},
    };
    for (const Case& c : cases) {
        TransitionList transitions;
        for (const std::string& name : c.names)
            transitions.push_back({1, 2, name, 0});
        std::vector<std::string> reported;
        for (const ScriptNameProblem& problem : nameProblems(transitions, c.language)) {
            std::string entry = problem.name;
            entry.append(": ").append(problem.suggestion);
            reported.push_back(entry);
        }
        EXPECT_EQ(reported, c.reported) << clientName(c.language);
    }
}

TEST(LatexNames, FollowTheSubscriptConvention) {
    // An m or p after k is a sign only if digits follow: km1 becomes k_{-1}, but km stays one
    // italic word. Names with other characters, or with a digit in front, are set as text with
    // their special characters escaped.
    const std::pair<const char*, const char*> cases[] = {
        {"k1", "k_{1}"},        {"k12", "k_{12}"},          {"km1", "k_{-1}"},
        {"k-2", "k_{-2}"},      {"kp3", "k_{+3}"},          {"k_cat", "k_{\\mathrm{cat}}"},
        {"K_2", "K_{2}"},       {"kcat", "\\mathit{kcat}"}, {"k", "k"},
        {"km", "\\mathit{km}"}, {"k#1", "\\text{k\\#1}"},   {"a\\b", "\\text{a\\textbackslash{}b}"},
        {"2k", "\\text{2k}"},
    };
    for (const auto& [name, typeset] : cases)
        EXPECT_EQ(latexName(name), typeset) << name;
}

// A state whose one tree has an empty text (an empty rate-constant name, as "2 1  km1" gives)
// has a term all the same: its numerator is that empty term, in every language and shape of
// the expanded form. Only a state that no tree leads into gets 0.
enum class Form { Matlab, Split, Python, Sympy, Latex };
// Says which route must give the expected text. The test runs a route unless the case names the
// other one, so Both runs the two.
enum class Routes { Both, Pattern, Directed };

struct EmptyTermCase {
    const char* name;
    std::vector<std::string> lines;
    Form form;
    Routes routes;
    std::string numerators; // where the script holds the numerators
};

class EmptyTerm : public ::testing::TestWithParam<EmptyTermCase> {};

// The caller owns the printer. A new form needs its own case here, or the test would dereference
// the null pointer returned after the switch.
std::unique_ptr<ScriptPrinter> printerOf(Form form, const TransitionList& transitions) {
    switch (form) {
    case Form::Matlab:
        return std::make_unique<MatlabPrinter>();
    case Form::Split:
        return std::make_unique<MatlabPrinter>(MatlabPrinter::Shape::Split);
    case Form::Python:
        return std::make_unique<PythonPrinter>();
    case Form::Sympy:
        return std::make_unique<SympyPrinter>();
    case Form::Latex:
        return std::make_unique<LatexPrinter>(transitions, false);
    }
    return nullptr;
}

TEST_P(EmptyTerm, IsWrittenAsTheStatesNumerator) {
    const EmptyTermCase& test = GetParam();
    Opened opened = open(test.lines);
    const std::unique_ptr<ScriptPrinter> printer =
        printerOf(test.form, opened.workspace.transitionList);
    if (test.routes != Routes::Directed) {
        std::string script;
        StringSink sink(script);
        runMechanismScript(opened.workspace, sink, *printer);
        EXPECT_NE(script.find(test.numerators), std::string::npos) << script;
    }
    if (test.routes != Routes::Pattern) {
        std::string script;
        StringSink sink(script);
        writeDirectedScript(opened.workspace, sink, *printer);
        EXPECT_NE(script.find(test.numerators), std::string::npos) << script;
    }
}

// The double blank matters: the name is the empty text between the two blanks, and km1 is not
// taken for it. The tree into state 1 is therefore a term without text, while state 2 gets k1 as
// usual.
const std::vector<std::string> emptyName{"1 2 k1", "2 1  km1"};
const std::vector<std::string> emptyNameOneWay{"2 1  km1"};

// The split form starts E from zeros and writes no line for a state without terms, so E(2) is
// missing in its one-way case, where the plain form and LaTeX write 0. An empty term must still
// get its line, or it would look the same as a state without trees.
INSTANTIATE_TEST_SUITE_P(
    Forms, EmptyTerm,
    ::testing::Values(
        EmptyTermCase{"Matlab", emptyName, Form::Matlab, Routes::Both,
                      "\r\n E(1) = ;\r\nE(2) = k1;\r\n"},
        EmptyTermCase{"Split", emptyName, Form::Split, Routes::Both,
                      "E = zeros(1, 2);\nE(1) = ;\nE(2) = k1;\nD = sum(E);\n"},
        EmptyTermCase{"Python", emptyName, Form::Python, Routes::Both,
                      "    E = [0.0] * 2\n    E[0] += \n    E[1] += k1\n    D = sum(E)\n"},
        EmptyTermCase{"Sympy", emptyName, Form::Sympy, Routes::Both,
                      "E = []\n_parts = []\n_parts.append(sympy.Add())\n"
                      "E.append(sympy.Add(*_parts))\n_parts = []\n_parts.append(sympy.Add(k1))\n"},
        EmptyTermCase{"Latex", emptyName, Form::Latex, Routes::Both,
                      "E_{1} &= \\text{} \\\\\nE_{2} &= k_{1} \\\\\n"},
        // One way only: the directed route has the tree into state 1, none into state 2; the
        // pattern route takes no tree of a one-way step.
        EmptyTermCase{"MatlabOneWayDirected", emptyNameOneWay, Form::Matlab, Routes::Directed,
                      "\r\n E(1) = ;\r\nE(2) = 0;\r\n"},
        EmptyTermCase{"MatlabOneWayPatterns", emptyNameOneWay, Form::Matlab, Routes::Pattern,
                      "\r\n E(1) = 0;\r\nE(2) = 0;\r\n"},
        EmptyTermCase{"SplitOneWayDirected", emptyNameOneWay, Form::Split, Routes::Directed,
                      "E = zeros(1, 2);\nE(1) = ;\nD = sum(E);\n"},
        EmptyTermCase{"LatexOneWayDirected", emptyNameOneWay, Form::Latex, Routes::Directed,
                      "E_{1} &= \\text{} \\\\\nE_{2} &= 0 \\\\\n"}),
    CaseName());

} // namespace
} // namespace lorimel
