// The rate law: rate fields, the choice of steps, the coefficient form and its names, checked
// against the steady state of the rate matrix and against what must hold between steps.
#include "tests/common/random_mechanisms.h"

#include "expressions/printers/matlab_rate_law_printer.h"
#include "expressions/printers/rate_law_names.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/transition_parser.h"
#include "rate_law/flint_polynomials.h"
#include "rate_law/rate_law.h"
#include "verification/rate_law_evaluator.h"
#include "verification/rate_law_verification.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

namespace lorimel {
namespace {

// A mechanism read as the command line reads it: parsed and numbered.
struct Mechanism {
    TransitionList transitions;
    std::int32_t states = 0;
    RateVariables variables;
};

Mechanism mechanism(const std::vector<std::string>& lines) {
    Mechanism m;
    m.transitions = parseTransitions(lines);
    numberLinks(m.transitions);
    m.states = stateCount(m.transitions);
    m.variables = readRateVariables(m.transitions);
    return m;
}

RateLaw rateLaw(const Mechanism& m, std::string_view step) {
    return RateLaw(
        m.transitions, m.states, m.variables,
        selectSteps(step, MechanismGraph(m.transitions, m.states), m.transitions, m.variables));
}

std::string matlab(const RateLaw& law, const Mechanism& m) {
    struct Sink : ByteSink {
        std::string bytes;
        void write(std::string_view block) override { bytes += block; }
    } sink;
    writeMatlabRateLaw(law, m.transitions, sink);
    return sink.bytes;
}

// Cleland's ordered bi-bi: E, EA, (EAB, EPQ), EQ.
const std::vector<std::string> orderedBiBi{"1 2 k1*A", "2 1 k2",   "2 3 k3*B", "3 2 k4",
                                           "3 4 k5",   "4 3 k6*P", "4 1 k7",   "1 4 k8*Q"};
// Random bi-bi: A or B first, then P and Q released in either order.
const std::vector<std::string> randomBiBi{"1 2 k1*A", "2 1 k2",    "1 3 k3*B", "3 1 k4",
                                          "2 4 k5*B", "4 2 k6",    "3 4 k7*A", "4 3 k8",
                                          "4 5 k9",   "5 4 k10*Q", "4 6 k11",  "6 4 k12*P",
                                          "5 1 k13",  "1 5 k14*P", "6 1 k15",  "1 6 k16*Q"};

TEST(RateFieldTest, ReadsTheConstantAndItsConcentrations) {
    const RateField plain = parseRateField("k1", 1);
    EXPECT_EQ(plain.constant, "k1");
    EXPECT_TRUE(plain.species.empty());
    const RateField product = parseRateField("k1*A*B*A", 1);
    EXPECT_EQ(product.constant, "k1");
    EXPECT_EQ(product.species, (std::vector<std::string_view>{"A", "B", "A"}));
}

TEST(RateFieldTest, AnEmptyFactorIsAnInvalidLineWithItsReason) {
    const struct {
        const char* field;
        const char* reason;
    } cases[] = {
        {"k1**A", "the rate \"k1**A\" has an empty factor: '**' stands in it"},
        {"*A", "the rate \"*A\" has an empty factor: it starts with '*'"},
        {"k1*", "the rate \"k1*\" has an empty factor: it ends with '*'"},
        {"*", "the rate \"*\" has an empty factor: it starts with '*'"},
    };
    for (const auto& c : cases) {
        try {
            parseRateField(c.field, 7);
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const InvalidRateField& error) {
            EXPECT_EQ(error.lineNumber(), 7u) << c.field;
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
}

TEST(RateFieldTest, ANameOnSeveralLinesIsOneConstantOfItsFirstLine) {
    const Mechanism m = mechanism({"1 2 k1*B", "2 1 k2", "2 1 k1*A*A", "1 2 k3"});
    EXPECT_EQ(m.variables.constants, (std::vector<std::string>{"k1", "k2", "k3"}));
    EXPECT_EQ(m.variables.firstLine, (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(m.variables.species, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(m.variables.lines[2].constant, 0u);
    EXPECT_EQ(m.variables.lines[2].concentrations, (std::vector<SpeciesPower>{{1, 2}}));
}

TEST(CanonicalOrderTest, NamesCompareWithTheirDigitsAsNumbers) {
    EXPECT_TRUE(canonicalNameLess("k2", "k10"));
    EXPECT_FALSE(canonicalNameLess("k10", "k2"));
    EXPECT_TRUE(canonicalNameLess("A", "B"));
    EXPECT_TRUE(canonicalNameLess("k", "k1"));
    EXPECT_TRUE(canonicalNameLess("k1", "k1a"));
    EXPECT_TRUE(canonicalNameLess("k01", "k1")); // equal as numbers: bytes decide
    EXPECT_FALSE(canonicalNameLess("k1", "k01"));
    EXPECT_TRUE(canonicalNameLess("km1", "kp1"));
    // Products: by degree, then factor by factor, a power as repeats.
    EXPECT_TRUE(canonicalProductLess({{0, 1}}, {{0, 1}, {1, 1}}));
    EXPECT_TRUE(canonicalProductLess({{0, 2}}, {{0, 1}, {1, 1}}));
    EXPECT_TRUE(canonicalProductLess({{0, 1}, {2, 1}}, {{1, 2}}));
}

TEST(FactorTest, FactorsInCanonicalOrderWithSignsOnTheContent) {
    // -(k0*k2*k3 + k1*k2*k3) = -k2*k3*(k0 + k1)
    const Polynomial p{{-1, {{0, 1}, {2, 1}, {3, 1}}}, {-1, {{1, 1}, {2, 1}, {3, 1}}}};
    const FactoredPolynomial f = factorPolynomial(p, 4);
    ASSERT_TRUE(f.factored);
    EXPECT_EQ(f.content, -1);
    ASSERT_EQ(f.factors.size(), 3u);
    EXPECT_EQ(f.factors[0].polynomial, (Polynomial{{1, {{2, 1}}}}));
    EXPECT_EQ(f.factors[1].polynomial, (Polynomial{{1, {{3, 1}}}}));
    EXPECT_EQ(f.factors[2].polynomial, (Polynomial{{1, {{0, 1}}}, {1, {{1, 1}}}}));
    // (k0 - k1)^2 * 2: the square keeps its first term positive.
    const Polynomial square{{2, {{0, 2}}}, {-4, {{0, 1}, {1, 1}}}, {2, {{1, 2}}}};
    const FactoredPolynomial g = factorPolynomial(square, 2);
    EXPECT_EQ(g.content, 2);
    ASSERT_EQ(g.factors.size(), 1u);
    EXPECT_EQ(g.factors[0].power, 2u);
    EXPECT_EQ(g.factors[0].polynomial, (Polynomial{{1, {{0, 1}}}, {-1, {{1, 1}}}}));
}

TEST(StepSelectionTest, StepsAndSpecies) {
    const Mechanism m = mechanism(randomBiBi);
    const MechanismGraph graph(m.transitions, m.states);
    EXPECT_EQ(selectSteps("5:1,6:1", graph, m.transitions, m.variables).steps,
              (std::vector<SelectedStep>{{5, 1, 1}, {6, 1, 1}}));
    // P binds on 6 -> 4 and 1 -> 5: it forms from 4 to 6 and from 5 to 1 (in link order).
    EXPECT_EQ(selectSteps("P", graph, m.transitions, m.variables).steps,
              (std::vector<SelectedStep>{{5, 1, 1}, {4, 6, 1}}));
    const Mechanism squared = mechanism({"1 2 k1*A*A", "2 1 k2"});
    EXPECT_EQ(selectSteps("A", MechanismGraph(squared.transitions, squared.states),
                          squared.transitions, squared.variables)
                  .steps,
              (std::vector<SelectedStep>{{2, 1, 2}}));
}

TEST(StepSelectionTest, UsageErrorsSayWhy) {
    const Mechanism m = mechanism(orderedBiBi);
    const MechanismGraph graph(m.transitions, m.states);
    const struct {
        const char* step;
        const char* reason;
    } cases[] = {
        {"9:1", "unknown state 9: the mechanism has the states 1 to 4"},
        {"0:1", "unknown state 0: the mechanism has the states 1 to 4"},
        {"1:3", "the file holds no step between the states 1 and 3"},
        {"2:2", "the step 2:2 joins a state to itself: a step joins two different states"},
        {"X", "no line carries the species \"X\""},
        {"k1", "no line carries the species \"k1\""},
        {"1:", "malformed step \"1:\": write FROM:TO with two state numbers, several as "
               "FROM:TO,FROM:TO, or the name of a species"},
        {"1:2:3", "malformed step \"1:2:3\": write FROM:TO with two state numbers, several as "
                  "FROM:TO,FROM:TO, or the name of a species"},
        {"1:2,", "malformed step \"1:2,\": write FROM:TO with two state numbers, several as "
                 "FROM:TO,FROM:TO, or the name of a species"},
        {"+1:2", "malformed step \"+1:2\": write FROM:TO with two state numbers, several as "
                 "FROM:TO,FROM:TO, or the name of a species"},
        {"", "malformed step \"\": write FROM:TO with two state numbers, several as "
             "FROM:TO,FROM:TO, or the name of a species"},
    };
    for (const auto& c : cases) {
        try {
            selectSteps(c.step, graph, m.transitions, m.variables);
            ADD_FAILURE() << c.step << " was accepted";
        } catch (const StepSelectionError& error) {
            EXPECT_STREQ(error.what(), c.reason);
        }
    }
    const Mechanism bothWays = mechanism({"1 2 k1*A", "2 1 k2*A", "2 1 k3"});
    EXPECT_THROW(selectSteps("A", MechanismGraph(bothWays.transitions, bothWays.states),
                             bothWays.transitions, bothWays.variables),
                 StepSelectionError);
}

// Coefficient i of a sum with its monomial, for comparing rate laws term by term.
using Coefficients = std::vector<std::pair<std::vector<VariablePower>, Polynomial>>;

Coefficients coefficients(const CoefficientSum& sum) {
    Coefficients all;
    for (std::size_t i = 0; i < sum.size(); ++i)
        all.emplace_back(sum.monomial(i), sum.coefficient(i));
    return all;
}

TEST(RateLawTest, OrderedBiBiHasClelandsNumeratorAndDenominatorMonomials) {
    const Mechanism m = mechanism(orderedBiBi);
    const RateLaw law = rateLaw(m, "3:4");
    // Constants k1..k8 are 0..7, species A, B, P, Q are 0..3.
    const Coefficients numerator{
        {{{0, 1}, {1, 1}}, {{1, {{0, 1}, {2, 1}, {4, 1}, {6, 1}}}}},
        {{{2, 1}, {3, 1}}, {{-1, {{1, 1}, {3, 1}, {5, 1}, {7, 1}}}}},
    };
    EXPECT_EQ(coefficients(law.numerator()), numerator);
    const RateLawNames names = rateLawNames(law);
    EXPECT_EQ(names.denominator,
              (std::vector<std::string>{"D_1", "D_A", "D_B", "D_P", "D_Q", "D_A_B", "D_A_P",
                                        "D_B_Q", "D_P_Q", "D_A_B_P", "D_B_P_Q"}));
    EXPECT_EQ(names.numerator, (std::vector<std::string>{"N_A_B", "N_P_Q"}));
    const HaldaneRelation haldane = law.haldane();
    ASSERT_EQ(haldane.outcome, HaldaneOutcome::Relation);
    EXPECT_EQ(haldane.forward, (Polynomial{{1, {{0, 1}, {2, 1}, {4, 1}, {6, 1}}}}));
    EXPECT_EQ(haldane.reverse, (Polynomial{{1, {{1, 1}, {3, 1}, {5, 1}, {7, 1}}}}));
    EXPECT_EQ(haldane.substrates, (std::vector<VariablePower>{{0, 1}, {1, 1}}));
    EXPECT_EQ(haldane.products, (std::vector<VariablePower>{{2, 1}, {3, 1}}));
}

TEST(RateLawTest, OnASinglePathEveryStepHasTheSameFlux) {
    const Mechanism m = mechanism(orderedBiBi);
    const RateLaw first = rateLaw(m, "1:2");
    for (const char* step : {"2:3", "3:4", "4:1", "P", "Q"}) {
        const RateLaw other = rateLaw(m, step);
        EXPECT_EQ(coefficients(other.numerator()), coefficients(first.numerator())) << step;
        EXPECT_EQ(coefficients(other.denominator()), coefficients(first.denominator())) << step;
    }
    // A and B are used up at the rate P forms.
    const RateLaw a = rateLaw(m, "2:1");
    EXPECT_EQ(coefficients(rateLaw(m, "A").numerator()), coefficients(a.numerator()));
}

TEST(RateLawTest, BranchFluxesAddUpToTheFluxOfTheStepTheyShare) {
    const Mechanism m = mechanism(randomBiBi);
    // A+B bind by two branches into EAB (4), which releases by two branches; each release
    // branch goes on to E alone.
    const Coefficients binding = coefficients(rateLaw(m, "2:4,3:4").numerator());
    EXPECT_EQ(coefficients(rateLaw(m, "4:5,4:6").numerator()), binding);
    EXPECT_EQ(coefficients(rateLaw(m, "5:1,6:1").numerator()), binding);
    // And numerically, branch by branch.
    const RateLaw left = rateLaw(m, "2:4");
    const RateLaw right = rateLaw(m, "3:4");
    const RateLaw both = rateLaw(m, "2:4,3:4");
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(0.1, 10);
    for (int set = 0; set < 5; ++set) {
        std::vector<long double> K(m.transitions.size());
        std::vector<long double> C(m.variables.species.size());
        for (long double& k : K)
            k = value(random);
        for (long double& c : C)
            c = value(random);
        const long double sum = left.velocity(K, C) + right.velocity(K, C);
        EXPECT_NEAR(double(both.velocity(K, C)), double(sum), 1e-12 * std::fabs(double(sum)));
    }
    // The random mechanism has squared terms in both sums.
    const RateLawNames names = rateLawNames(both);
    EXPECT_NE(std::find(names.denominator.begin(), names.denominator.end(), "D_A2_B"),
              names.denominator.end());
    EXPECT_NE(std::find(names.numerator.begin(), names.numerator.end(), "N_A2_B"),
              names.numerator.end());
}

TEST(RateLawTest, PingPongHasNoConstantTermAndAOneWayStepNoHaldaneRelation) {
    const Mechanism pingPong = mechanism(
        {"1 2 k1*A", "2 1 k2", "2 3 k3", "3 2 k4*P", "3 4 k5*B", "4 3 k6", "4 1 k7", "1 4 k8*Q"});
    const RateLaw law = rateLaw(pingPong, "P");
    ASSERT_GT(law.denominator().size(), 0u);
    EXPECT_FALSE(law.denominator().monomial(0).empty());
    EXPECT_EQ(law.haldane().outcome, HaldaneOutcome::Relation);

    const Mechanism irreversible =
        mechanism({"1 2 k1*A", "2 1 k2", "2 3 k3*B", "3 2 k4", "3 4 k5", "4 3 k6*P", "4 1 k7"});
    const RateLaw oneWay = rateLaw(irreversible, "4:1");
    EXPECT_EQ(oneWay.haldane().outcome, HaldaneOutcome::OneWay);
    ASSERT_EQ(oneWay.numerator().size(), 1u);
    EXPECT_EQ(rateLawNames(oneWay).numerator, (std::vector<std::string>{"N_A_B"}));
}

TEST(RateLawTest, LikeTermsCombineAcrossSharedNamesAndConcentrations) {
    // Two routes from 1 to 2 with the same constant, one through A: k1 + k1*A stays two terms,
    // while the same name on two parallel lines without species adds to 2*k1.
    const Mechanism shared = mechanism({"1 2 k1", "1 2 k1", "2 1 k2"});
    const RateLaw law = rateLaw(shared, "1:2");
    EXPECT_EQ(coefficients(law.denominator()),
              (Coefficients{{{}, {{2, {{0, 1}}}, {1, {{1, 1}}}}}}));
    const Mechanism concentration = mechanism({"1 2 k1", "1 2 k1*A", "2 1 k2"});
    EXPECT_EQ(coefficients(rateLaw(concentration, "1:2").denominator()),
              (Coefficients{{{}, {{1, {{0, 1}}}, {1, {{1, 1}}}}}, {{{0, 1}}, {{1, {{0, 1}}}}}}));
    // A cycle's forward and reverse products cancel where one name runs every step: the
    // numerator is 0 with no terms, not k1^3 - k1^3.
    const Mechanism symmetric =
        mechanism({"1 2 k1", "2 1 k1", "2 3 k1", "3 2 k1", "3 1 k1", "1 3 k1"});
    EXPECT_EQ(rateLaw(symmetric, "1:2").numerator().size(), 0u);
    // With a species on one side they stay, one term each.
    const Mechanism bound =
        mechanism({"1 2 k1*A", "2 1 k1", "2 3 k1", "3 2 k1", "3 1 k1", "1 3 k1"});
    EXPECT_EQ(coefficients(rateLaw(bound, "1:2").numerator()),
              (Coefficients{{{}, {{-1, {{0, 3}}}}}, {{{0, 1}}, {{1, {{0, 3}}}}}}));
}

TEST(RateLawNamesTest, NamesNeverClash) {
    // Species whose names end in digits or hold underscores, names that the generated ones or
    // the function's own would take, a name that is both a constant and a species.
    const Mechanism m = mechanism(
        {"1 2 k1*P2", "2 1 k2*P*P", "2 3 D_P2*N_1", "3 2 K*v", "3 1 k-5*A", "1 3 A*C(1)*A_B"});
    const RateLaw law = rateLaw(m, "1:2");
    const RateLawNames names = rateLawNames(law);
    std::set<std::string> seen;
    auto unique = [&](const std::string& name) { EXPECT_TRUE(seen.insert(name).second) << name; };
    for (const auto& name : names.constants) {
        if (name)
            unique(*name);
    }
    for (const auto& name : names.species) {
        if (name)
            unique(*name);
    }
    for (const std::string& name : names.numerator)
        unique(name);
    for (const std::string& name : names.denominator)
        unique(name);
    // Only the plain names are kept; the others are written as K(i) and C(j).
    EXPECT_EQ(seen.count("k1"), 1u);
    EXPECT_EQ(seen.count("P2"), 1u);
    EXPECT_EQ(seen.count("D_P2"), 0u);
    EXPECT_EQ(seen.count("K"), 0u);
    EXPECT_EQ(seen.count("A"), 0u); // a constant and a species
    // P2 ends in a digit: the coefficients are named by concentration index.
    for (const std::string& name : names.denominator)
        EXPECT_TRUE(name == "D_1" || name.starts_with("D_C")) << name;

    // And the text runs: its v is the rate law's.
    RateLawEvaluator evaluator({{{1, 2, 3, 4, 5, 6}, {0.5, 2, 3, 0.25, 7, 1.5, 2.5}}});
    ASSERT_EQ(m.variables.species.size(), 7u);
    const std::string text = matlab(law, m);
    evaluator.write(text);
    evaluator.finish();
    const std::vector<long double> K{1, 2, 3, 4, 5, 6};
    const std::vector<long double> C{0.5, 2, 3, 0.25, 7, 1.5, 2.5};
    EXPECT_NEAR(double(evaluator.values("v")[0]), double(law.velocity(K, C)), 1e-12);
}

TEST(RateLawNamesTest, OverlongNamesAreNumbered) {
    const std::string species(40, 'S');
    const Mechanism m =
        mechanism({"1 2 k1*" + species + "A*" + species + "B", "2 3 k2", "3 1 k3", "1 3 k4"});
    const RateLawNames names = rateLawNames(rateLaw(m, "1:2"));
    EXPECT_EQ(names.denominator, (std::vector<std::string>{"D_m1", "D_m2"}));
    EXPECT_EQ(names.numerator, (std::vector<std::string>{"N_m1"}));
}

TEST(RateLawTest, ACoefficientOfOverAHundredThousandTermsIsWrittenWhole) {
    // Every pair of 7 states joined both ways: 16,807 trees into each state, so D is one
    // coefficient of 117,649 terms, which the writer streams instead of holding.
    std::vector<std::string> lines;
    int name = 0;
    for (int a = 1; a <= 7; ++a) {
        for (int b = a + 1; b <= 7; ++b) {
            lines.push_back(std::to_string(a) + " " + std::to_string(b) + " k" +
                            std::to_string(++name));
            lines.push_back(std::to_string(b) + " " + std::to_string(a) + " k" +
                            std::to_string(++name));
        }
    }
    const Mechanism m = mechanism(lines);
    const RateLaw law = rateLaw(m, "1:2");
    ASSERT_EQ(law.denominator().size(), 1u);
    EXPECT_EQ(law.denominator().termCount(0), 117649u);
    const RateLawVerificationReport report =
        verifyRateLaw([&](ByteSink& sink) { writeMatlabRateLaw(law, m.transitions, sink); },
                      m.transitions, m.states, m.variables, law.selection());
    EXPECT_EQ(report.outcome, RateLawVerificationOutcome::Verified)
        << rateLawVerificationText(report);
}

// Random mechanisms with concentrations on some of their lines.
std::vector<std::string> withConcentrations(std::vector<std::string> lines, std::mt19937& random) {
    static const char* species[] = {"A", "B", "P", "Q"};
    std::uniform_int_distribution<int> pick(0, 3);
    std::bernoulli_distribution carries(0.4);
    for (std::string& line : lines) {
        while (carries(random))
            line += std::string("*") + species[pick(random)];
    }
    return lines;
}

TEST(RateLawPropertyTest, RandomMechanismsMatchTheSteadyStateWithAReducedNumerator) {
    std::mt19937 random(2026);
    int verified = 0;
    for (int round = 0; round < 300; ++round) {
        testing::MechanismShape shape;
        shape.maxStates = 6;
        shape.bothWays = round % 2 == 0;
        const Mechanism m =
            mechanism(withConcentrations(testing::randomMechanism(random, shape), random));
        const MechanismGraph graph(m.transitions, m.states);
        if (graph.links().empty())
            continue;
        const GraphLink& link = graph.links()[std::uniform_int_distribution<std::size_t>(
            0, graph.links().size() - 1)(random)];
        const std::string step =
            std::to_string(link.lowerState) + ":" + std::to_string(link.upperState);
        const RateLaw law = rateLaw(m, step);
        // Reduced: no product twice in a coefficient, none with a zero count.
        for (std::size_t i = 0; i < law.numerator().size(); ++i) {
            const Polynomial p = law.numerator().coefficient(i);
            for (std::size_t t = 0; t < p.size(); ++t) {
                EXPECT_NE(p[t].coefficient, 0);
                if (t > 0) {
                    EXPECT_TRUE(canonicalProductLess(p[t - 1].product, p[t].product));
                }
            }
        }
        const RateLawVerificationReport report =
            verifyRateLaw([&](ByteSink& sink) { writeMatlabRateLaw(law, m.transitions, sink); },
                          m.transitions, m.states, m.variables, law.selection());
        ASSERT_NE(report.outcome, RateLawVerificationOutcome::CannotEvaluate) << report.problem;
        if (report.outcome == RateLawVerificationOutcome::NotUnique)
            continue;
        EXPECT_EQ(report.outcome, RateLawVerificationOutcome::Verified)
            << rateLawVerificationText(report) << matlab(law, m);
        ++verified;
    }
    EXPECT_GT(verified, 150);
}

TEST(RateLawPropertyTest, RandomWeightedLinesMatchTheSteadyState) {
    // Line rates with signed weights, as a species of a file with steps selects them: each
    // line's rate from its from-state, parallel lines and lines that stay in their state apart.
    std::mt19937 random(77);
    int verified = 0;
    for (int round = 0; round < 200; ++round) {
        testing::MechanismShape shape;
        shape.maxStates = 5;
        shape.bothWays = round % 2 == 0;
        const Mechanism m =
            mechanism(withConcentrations(testing::randomMechanism(random, shape), random));
        if (m.states < 2)
            continue; // one state has no tree with a factor: no selection takes it
        StepSelection selection;
        selection.text = "P";
        selection.species = "P";
        std::uniform_int_distribution<std::size_t> line(0, m.transitions.size() - 1);
        std::uniform_int_distribution<std::int32_t> weight(-2, 2);
        for (int k = 0; k < 3; ++k)
            selection.lines.push_back({line(random), weight(random)});
        const RateLaw law(m.transitions, m.states, m.variables, selection);
        const RateLawVerificationReport report =
            verifyRateLaw([&](ByteSink& sink) { writeMatlabRateLaw(law, m.transitions, sink); },
                          m.transitions, m.states, m.variables, selection);
        ASSERT_NE(report.outcome, RateLawVerificationOutcome::CannotEvaluate) << report.problem;
        if (report.outcome == RateLawVerificationOutcome::NotUnique)
            continue;
        EXPECT_EQ(report.outcome, RateLawVerificationOutcome::Verified)
            << rateLawVerificationText(report) << matlab(law, m);
        ++verified;
    }
    EXPECT_GT(verified, 100);
}

TEST(RateLawTest, TheCheckOfWeightedLinesCatchesAWrongNumerator) {
    // Two-state Michaelis-Menten: P forms on line 3 and goes back on line 4. A numerator that
    // drops the reverse line, or takes the link's flux, is not the step's rate.
    const Mechanism m = mechanism({"1 2 k1*S", "2 1 k2", "2 1 k3", "1 2 k4*P"});
    StepSelection right;
    right.species = "P";
    right.lines = {{2, 1}, {3, -1}};
    StepSelection forwardOnly = right;
    forwardOnly.lines = {{2, 1}};
    StepSelection link = right;
    link.lines.clear();
    link.steps = {{2, 1, 1}};
    const RateLaw law(m.transitions, m.states, m.variables, right);
    EXPECT_NE(matlab(law, m).find("N_P = -k2*k4;\nN_S = k1*k3;\nD_1 = k2 + k3;\nD_P = k4;\nD_S = "
                                  "k1;\n"),
              std::string::npos)
        << matlab(law, m);
    for (const StepSelection* wrong : {&forwardOnly, &link}) {
        const RateLaw other(m.transitions, m.states, m.variables, *wrong);
        const RateLawVerificationReport report =
            verifyRateLaw([&](ByteSink& sink) { writeMatlabRateLaw(other, m.transitions, sink); },
                          m.transitions, m.states, m.variables, right);
        EXPECT_EQ(report.outcome, RateLawVerificationOutcome::Differs)
            << rateLawVerificationText(report);
    }
}

} // namespace
} // namespace lorimel
