// The rate law with fast links at equilibrium, against the ordinary rate law of the same
// mechanism as the fast constants grow with their ratios fixed: numerically (the ordinary v
// converges to it) and exactly (its leading terms in the growth factor are its terms), for the
// textbook mechanisms and for random ones; and the segments and weights it rests on.
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/transition_parser.h"
#include "rate_law/equilibrium_segments.h"
#include "rate_law/rate_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <random>

namespace lorimel {
namespace {

struct Mechanism {
    TransitionList transitions;
    std::int32_t states = 0;
    RateVariables variables;
    MechanismGraph graph;
};

Mechanism mechanism(const std::vector<std::string>& lines) {
    Mechanism m;
    m.transitions = parseTransitions(lines);
    numberLinks(m.transitions);
    m.states = stateCount(m.transitions);
    m.variables = readRateVariables(m.transitions);
    m.graph = MechanismGraph(m.transitions, m.states);
    return m;
}

StepSelection selection(const Mechanism& m, std::string_view step) {
    return selectSteps(step, m.graph, m.transitions, m.variables);
}

EquilibriumSegments segmentsOf(const Mechanism& m, std::string_view fast) {
    return findEquilibriumSegments(m.transitions, m.states,
                                   readFastLinks(fast, m.graph, m.transitions));
}

// A mechanism, the velocity and the fast links.
struct LimitCase {
    const char* name;
    std::vector<std::string> lines;
    const char* step;
    const char* fast;
};

const std::vector<LimitCase> textbookCases{
    {"henri_michaelis_menten",
     {"1 2 k1*S", "2 1 k2", "2 3 kcat", "3 1 k4", "1 3 k5*P"},
     "2:3",
     "1:2,1:3"},
    {"ordered_bi_bi", {"1 2 k1*A", "2 1 k2", "2 3 k3*B", "3 2 k4", "3 1 kcat"}, "3:1", "1:2,2:3"},
    {"ordered_bi_bi_a_fast",
     {"1 2 k1*A", "2 1 k2", "2 3 k3*B", "3 2 k4", "3 4 k5", "4 3 k6*P", "4 1 k7", "1 4 k8*Q"},
     "3:4",
     "1:2"},
    {"ordered_bi_bi_both_bindings_fast_flux_of_a_fast_link",
     {"1 2 k1*A", "2 1 k2", "2 3 k3*B", "3 2 k4", "3 4 k5", "4 3 k6*P", "4 1 k7", "1 4 k8*Q"},
     "1:2",
     "1:2,2:3"},
    {"transporter",
     {"1 2 k1*Nao", "2 1 k2", "2 3 k3", "3 2 k4", "3 4 k5", "4 3 k6*Nai", "4 1 k7", "1 4 k8"},
     "2:3",
     "1:2,3:4"},
    {"parallel_fast_lines_and_a_slow_line_inside_a_segment",
     {"1 2 k1*A", "1 2 k2*B", "2 1 k3", "2 3 k4", "3 2 k5*C", "1 3 k6", "3 1 k7", "3 4 k8",
      "4 1 k9"},
     "3:4",
     "1:2,2:3"},
};

// The velocity of the ordinary law with the fast lines' constants taken `factor` times.
long double scaledVelocity(const RateLaw& law, const EquilibriumSegments& segments,
                           std::vector<long double> K, const std::vector<long double>& C,
                           long double factor) {
    for (std::size_t i = 0; i < K.size(); ++i) {
        if (segments.fastLine[i])
            K[i] *= factor;
    }
    return law.velocity(K, C);
}

// The ordinary v at growing factors approaches the rapid-equilibrium v, each factor of 1000
// closer by about as much.
void expectConvergence(const Mechanism& m, const char* step, const EquilibriumSegments& segments,
                       std::mt19937& random, const std::string& label) {
    const RateLaw full(m.transitions, m.states, m.variables, selection(m, step));
    const RateLaw rapid(m.transitions, m.states, m.variables, selection(m, step), segments);
    std::uniform_real_distribution<long double> exponent(-1, 1);
    for (int set = 0; set < 3; ++set) {
        std::vector<long double> K(m.transitions.size());
        std::vector<long double> C(m.variables.species.size());
        for (long double& k : K)
            k = std::pow(10.0L, exponent(random));
        for (long double& c : C)
            c = std::pow(10.0L, exponent(random));
        const long double v = rapid.velocity(K, C);
        ASSERT_TRUE(std::isfinite(v)) << label;
        const long double scale = std::max(std::fabs(v), 1e-2L);
        long double previous = INFINITY;
        for (const long double factor : {1e3L, 1e6L, 1e9L}) {
            const long double error =
                std::fabs(scaledVelocity(full, segments, K, C, factor) - v) / scale;
            EXPECT_LE(error, std::max(previous * 1e-2L, 1e-12L))
                << label << ": factor " << double(factor) << " set " << set;
            previous = error;
        }
        EXPECT_LE(previous, 1e-5L) << label << " set " << set;
        // A fast link's two constants enter only through their ratio.
        std::vector<long double> both = K;
        for (std::size_t i = 0; i < both.size(); ++i) {
            if (segments.fastLine[i])
                both[i] *= 7.0L;
        }
        EXPECT_NEAR(double(rapid.velocity(both, C)), double(v), 1e-12 * double(scale)) << label;
    }
}

struct ProductLess {
    bool operator()(const std::vector<VariablePower>& a,
                    const std::vector<VariablePower>& b) const {
        return canonicalProductLess(a, b);
    }
};
using TermsByMonomial = std::map<std::vector<VariablePower>, Polynomial, ProductLess>;

// The terms of a sum as polynomials by concentration monomial, of those terms whose number of
// fast constants is `fastFactors` (all of them where it is negative).
TermsByMonomial termsOf(const CoefficientSum& sum, const std::vector<char>& fastConstant,
                        int fastFactors, int* mostFast = nullptr) {
    TermsByMonomial terms;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        for (const PolynomialTerm& term : sum.coefficient(i)) {
            int fast = 0;
            for (const VariablePower& factor : term.product)
                fast += fastConstant[factor.variable] ? int(factor.power) : 0;
            if (mostFast)
                *mostFast = std::max(*mostFast, fast);
            if (fastFactors < 0 || fast == fastFactors)
                terms[sum.monomial(i)].push_back(term);
        }
    }
    return terms;
}

// The leading terms of the ordinary law, in the factor of the fast constants, are the
// rapid-equilibrium law's: D's of degree n - (number of segments), N's of no higher degree.
void expectLeadingTerms(const Mechanism& m, const char* step, const EquilibriumSegments& segments,
                        const std::string& label) {
    const RateLaw full(m.transitions, m.states, m.variables, selection(m, step));
    const RateLaw rapid(m.transitions, m.states, m.variables, selection(m, step), segments);
    std::vector<char> fastConstant(full.constants().size(), 0);
    for (std::size_t i = 0; i < m.transitions.size(); ++i) {
        if (segments.fastLine[i])
            fastConstant[full.constantOfLine()[i]] = 1;
    }
    const int degree = m.states - int(segments.statesOfSegment.size());
    int mostInD = 0;
    int mostInN = 0;
    termsOf(full.denominator(), fastConstant, -1, &mostInD);
    termsOf(full.numerator(), fastConstant, -1, &mostInN);
    EXPECT_EQ(mostInD, degree) << label;
    EXPECT_LE(mostInN, degree) << label;
    EXPECT_EQ(termsOf(full.denominator(), fastConstant, degree),
              termsOf(rapid.denominator(), fastConstant, -1))
        << label;
    EXPECT_EQ(termsOf(full.numerator(), fastConstant, degree),
              termsOf(rapid.numerator(), fastConstant, -1))
        << label;
}

TEST(RapidEquilibriumLimit, TextbookMechanismsAreTheOrdinaryLawsLimit) {
    std::mt19937 random(11);
    for (const LimitCase& c : textbookCases) {
        const Mechanism m = mechanism(c.lines);
        const EquilibriumSegments segments = segmentsOf(m, c.fast);
        expectConvergence(m, c.step, segments, random, c.name);
        expectLeadingTerms(m, c.step, segments, c.name);
    }
}

// A random connected mechanism of reversible links, some lines carrying a species, now and then
// a one-way line beside them; a random forest of fast links (a cycle of fast links obeys
// detailed balance only at chosen constants) and at least one slow link.
struct RandomCase {
    std::vector<std::string> lines;
    std::string fast;
    std::string step;
};

RandomCase randomCase(std::mt19937& random) {
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    const int n = uniform(3, 6);
    std::vector<std::pair<int, int>> links;
    for (int s = 2; s <= n; ++s)
        links.emplace_back(uniform(1, s - 1), s);
    for (int extra = uniform(0, n); extra > 0; --extra) {
        const int a = uniform(1, n);
        const int b = uniform(1, n);
        if (a != b && std::find(links.begin(), links.end(),
                                std::pair{std::min(a, b), std::max(a, b)}) == links.end())
            links.emplace_back(std::min(a, b), std::max(a, b));
    }
    RandomCase c;
    int name = 0;
    const char* species[] = {"A", "B", "C"};
    auto line = [&](int from, int to) {
        std::string text =
            std::to_string(from) + " " + std::to_string(to) + " k" + std::to_string(++name);
        if (chance(0.4))
            text += std::string("*") + species[uniform(0, 2)];
        c.lines.push_back(text);
    };
    std::vector<int> parent(std::size_t(n) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int s) {
        while (parent[std::size_t(s)] != s)
            s = parent[std::size_t(s)];
        return s;
    };
    std::vector<std::string> fast;
    std::vector<std::string> slow;
    for (const auto& [a, b] : links) {
        line(a, b);
        line(b, a);
        if (chance(0.15))
            line(a, b); // parallel
        const std::string text = std::to_string(a) + ":" + std::to_string(b);
        if (chance(0.55) && root(a) != root(b)) {
            parent[std::size_t(root(a))] = root(b);
            fast.push_back(text);
        } else {
            slow.push_back(text);
        }
    }
    if (chance(0.3)) {
        const int a = uniform(1, n);
        const int b = uniform(1, n);
        if (a != b)
            line(a, b); // a one-way line, or a third line on a link
    }
    if (slow.empty()) {
        slow.push_back(fast.back());
        fast.pop_back();
    }
    if (fast.empty()) {
        fast.push_back(slow.back());
        slow.pop_back();
    }
    for (const std::string& link : fast)
        c.fast += (c.fast.empty() ? "" : ",") + link;
    // The flux of a slow link or of a fast one.
    const std::vector<std::string>& from = chance(0.5) || fast.size() < 1 ? slow : fast;
    c.step = from.empty() ? fast.front() : from[std::size_t(uniform(0, int(from.size()) - 1))];
    return c;
}

TEST(RapidEquilibriumLimit, RandomMechanismsAreTheOrdinaryLawsLimit) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const RandomCase c = randomCase(random);
        std::string label =
            "seed " + std::to_string(seed) + ", fast " + c.fast + ", step " + c.step + ":";
        for (const std::string& line : c.lines)
            label += " " + line + ";";
        const Mechanism m = mechanism(c.lines);
        EquilibriumSegments segments;
        try {
            segments = segmentsOf(m, c.fast);
        } catch (const RapidEquilibriumError& error) {
            // Only a fast link of lines one way: the third line always joins a link both ways.
            ADD_FAILURE() << label << " " << error.what();
            continue;
        }
        ASSERT_GT(segments.slowLines, 0u) << label;
        expectConvergence(m, c.step.c_str(), segments, random, label);
        expectLeadingTerms(m, c.step.c_str(), segments, label);
    }
}

// A fast step given by its dissociation constant has the forward constant 1, which no term
// carries: its terms have fewer factors, and its law is the two-constant law at K = reverse /
// forward.
TEST(RapidEquilibriumLimit, ADissociationConstantIsTheRatioOfTheTwoConstants) {
    const Mechanism dissociation = mechanism(
        {"1 2 1*A", "2 1 K_iA", "2 3 1*B", "3 2 K_B", "3 4 k5", "4 3 k6*P", "4 1 k7", "1 4 k8*Q"});
    const Mechanism twoConstants = mechanism(
        {"1 2 k1*A", "2 1 k2", "2 3 k3*B", "3 2 k4", "3 4 k5", "4 3 k6*P", "4 1 k7", "1 4 k8*Q"});
    const RateLaw law(dissociation.transitions, dissociation.states, dissociation.variables,
                      selection(dissociation, "3:4"), segmentsOf(dissociation, "1:2,2:3"));
    const RateLaw reference(twoConstants.transitions, twoConstants.states, twoConstants.variables,
                            selection(twoConstants, "3:4"), segmentsOf(twoConstants, "1:2,2:3"));
    // D_1 = K_B*K_iA*k7 and D_A_B = k5 + k7: degrees 3 and 1 in one sum.
    ASSERT_GE(law.denominator().size(), 2u);
    EXPECT_EQ(law.denominator().coefficient(0).front().product.size(), 3u);
    std::size_t fewest = 99;
    for (std::size_t i = 0; i < law.denominator().size(); ++i)
        for (const PolynomialTerm& term : law.denominator().coefficient(i))
            fewest = std::min(fewest, std::size_t(degree(term.product)));
    EXPECT_EQ(fewest, 1u);
    std::mt19937 random(5);
    std::uniform_real_distribution<long double> exponent(-1, 1);
    for (int set = 0; set < 5; ++set) {
        std::vector<long double> K(8);
        std::vector<long double> C(4);
        for (long double& k : K)
            k = std::pow(10.0L, exponent(random));
        for (long double& c : C)
            c = std::pow(10.0L, exponent(random));
        std::vector<long double> ratios = K;
        ratios[0] = 1; // ignored: the unit constant is no factor
        ratios[1] = K[1] / K[0];
        ratios[2] = 1;
        ratios[3] = K[3] / K[2];
        const long double expected = reference.velocity(K, C);
        EXPECT_NEAR(double(law.velocity(ratios, C)), double(expected),
                    1e-12 * std::fabs(double(expected)));
        ratios[0] = ratios[2] = 123; // the value of the unit constant's line takes no part
        EXPECT_NEAR(double(law.velocity(ratios, C)), double(expected),
                    1e-12 * std::fabs(double(expected)));
    }
}

TEST(EquilibriumSegments, TheRandomBiBiSquareIsOneSegmentWhoseLastLinkClosesTheCycle) {
    const Mechanism m = mechanism({"1 2 k1*A", "2 1 k2", "1 3 k3*B", "3 1 k4", "2 4 k5*B", "4 2 k6",
                                   "3 4 k7*A", "4 3 k8", "4 1 kcat", "5 4 k9", "4 5 k10"});
    const EquilibriumSegments segments = segmentsOf(m, "3:4, 2:4 ,1:3,1:2");
    EXPECT_EQ(segments.fastLinks, (std::vector<FastLink>{{1, 2}, {1, 3}, {2, 4}, {3, 4}}));
    EXPECT_EQ(segments.treeLinks, (std::vector<FastLink>{{1, 2}, {1, 3}, {2, 4}}));
    EXPECT_EQ(segments.cycleLinks, (std::vector<FastLink>{{3, 4}}));
    EXPECT_EQ(segments.statesOfSegment,
              (std::vector<std::vector<std::int32_t>>{{1, 2, 3, 4}, {5}}));
    EXPECT_EQ(segments.segmentOfState, (std::vector<std::uint32_t>{0, 0, 0, 0, 1}));
    EXPECT_EQ(segments.slowLines, 3u);
    // Each weight is the form's in-tree over the tree links: into 4 by 1 -> 2 -> 4 and 3 -> 1.
    const std::vector<std::vector<std::vector<std::size_t>>> weights{
        {{1}, {3}, {5}}, {{0}, {3}, {5}}, {{2}, {1}, {5}}, {{4}, {0}, {3}}, {}};
    for (std::size_t s = 0; s < weights.size(); ++s) {
        std::vector<std::vector<std::size_t>> lines = segments.weightLines[s];
        std::sort(lines.begin(), lines.end());
        std::vector<std::vector<std::size_t>> expected = weights[s];
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << "state " << s + 1;
    }
    // As text: the fields of the weight's directions, a dissociation step's without its 1.
    EXPECT_EQ(weightText(segments, m.transitions, 4), "k5*B*k1*A*k4");
    EXPECT_EQ(weightText(segments, m.transitions, 5), "1");
    const Mechanism dissociation =
        mechanism({"1 2 1*A", "2 1 K_iA", "1 2 k3", "2 3 1*B", "3 2 K_B", "3 1 kcat"});
    const EquilibriumSegments ordered = segmentsOf(dissociation, "1:2,2:3");
    EXPECT_EQ(weightText(ordered, dissociation.transitions, 1), "K_iA*K_B");
    EXPECT_EQ(weightText(ordered, dissociation.transitions, 3), "B*(A+k3)");
}

TEST(EquilibriumSegments, AVelocityThatFastLinesLeaveOpenIsRefused) {
    const Mechanism m = mechanism({"1 2 k1*A", "2 1 k2", "2 3 k3", "3 2 k4", "3 1 k5", "1 3 k6"});
    const EquilibriumSegments segments = segmentsOf(m, "1:2");
    // A step of a reaction file may take one fast line without its reverse.
    StepSelection oneLine = selection(m, "2:3");
    oneLine.steps.clear();
    oneLine.lines = {{0, 1}};
    EXPECT_THROW(RateLaw(m.transitions, m.states, m.variables, oneLine, segments),
                 RapidEquilibriumError);
    const EquilibriumSegments all = segmentsOf(m, "1:2,2:3,1:3");
    EXPECT_EQ(all.slowLines, 0u);
    EXPECT_THROW(RateLaw(m.transitions, m.states, m.variables, selection(m, "2:3"), all),
                 RapidEquilibriumError);
}

} // namespace
} // namespace lorimel
