// Cleland's kinetic parameters of the example mechanisms: every constant equals the ratio of
// coefficients it names, Cleland's form equals the rate law as a rational function, and the
// textbook mechanisms have the constants and Haldane relations the textbooks give them.
#include "expressions/printers/kinetic_parameters_text.h"
#include "expressions/printers/rate_law_names.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/reaction_reader.h"
#include "model/transition_parser.h"
#include "rate_law/flint_polynomials.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace lorimel {
namespace {

// An example file read as the command line reads it, numbered or reactions.
struct Example {
    // Filled by parsing and then changed in place by numberLinks, so the state count and the
    // variables are taken from it only afterwards.
    TransitionList transitions;
    std::int32_t states = 0;
    RateVariables variables;
    // Set only for a reaction file. A file of numbered transitions leaves it empty, and
    // selectSteps is then given no reaction steps.
    std::vector<ReactionStep> steps;
};

// A reaction file is first turned into numbered transition lines, so both kinds of input go
// through one parser. The order matters: links are numbered before states and variables are read,
// because numberLinks works on the list that stateCount and readRateVariables then take.
Example exampleOf(std::vector<std::string> lines) {
    Example e;
    if (isReactionFile(lines)) {
        ReactionMechanism reactions = readReactions(lines);
        // Replaces the input text with its numbered form. Parsing below sees only that form, while
        // the reaction steps are kept aside for choosing a velocity by species.
        lines = reactions.lines;
        e.steps = reactions.steps;
    }
    e.transitions = parseTransitions(lines);
    numberLinks(e.transitions);
    e.states = stateCount(e.transitions);
    e.variables = readRateVariables(e.transitions);
    return e;
}

// The source directory macro must be a string literal, as it is joined to the path by literal
// concatenation. The files are thus found from whatever directory the test runs in.
Example readExample(const std::string& name) {
    return exampleOf(
        readMechanismLines(std::filesystem::path(LORIMEL_SOURCE_DIR "/examples/" + name + ".txt")));
}

// The step text is resolved against a graph of the same transitions. Many tests pass a temporary
// Example and go on using the law, so the law must not depend on the Example after this returns.
RateLaw rateLawOf(const Example& e, std::string_view step) {
    const MechanismGraph graph(e.transitions, e.states);
    return RateLaw(e.transitions, e.states, e.variables,
                   selectSteps(step, graph, e.transitions, e.variables, e.steps));
}

// Polynomials over the rate constants (0 .. c-1) and then the species (c .. c+s-1).
class Algebra {
public:
    // Species variables start where the rate constants end: with 10 constants and 4 species,
    // species 0 is variable 10 and the total is 14. The total is computed from constants_, so
    // constants_ must stay declared before variables_. Only a reference to the law is kept, so the
    // law must outlive this object.
    explicit Algebra(const RateLaw& law)
        : law_(law), constants_(std::uint32_t(law.constants().size())),
          variables_(constants_ + std::uint32_t(law.species().size())) {}

    // Coefficients hold rate constants alone, whose numbers need no shift here; only species are
    // moved up, in monomial().
    Polynomial coefficient(const CoefficientRef& ref) const {
        return (ref.numerator ? law_.numerator() : law_.denominator()).coefficient(ref.index);
    }
    // Gives one term with an empty product. It is called with 1 and -1 only; zero is written as
    // the empty polynomial instead, as in the starting values of the sums.
    Polynomial constant(std::int64_t c) const { return {{c, {}}}; }
    // An empty list gives the polynomial 1, which is what the constant term of a denominator
    // needs. Factors keep the order of the list and are not sorted here.
    Polynomial monomial(const std::vector<VariablePower>& species) const {
        PolynomialTerm term{1, {}};
        for (const VariablePower& f : species)
            term.product.push_back({constants_ + f.variable, f.power});
        return {term};
    }
    // This and the next two methods pass the same variable count, so their results share one
    // numbering and can be compared with ==.
    Polynomial times(const Polynomial& a, const Polynomial& b) const {
        return *multiplyPolynomials(a, b, variables_);
    }
    Polynomial plus(const Polynomial& a, const Polynomial& b) const {
        return *addPolynomials(a, b, variables_);
    }
    Polynomial expand(const FactoredPolynomial& f) const { return *expandFactored(f, variables_); }
    // The whole numerator or denominator as a polynomial in constants and species.
    Polynomial sum(const CoefficientSum& s) const {
        // Starts as the empty polynomial, which is zero. Each step adds one coefficient, in rate
        // constants, times its species monomial, so the result is expanded over both kinds of
        // variable.
        Polynomial total;
        for (std::size_t i = 0; i < s.size(); ++i)
            total = plus(total, times(s.coefficient(i), monomial(s.monomial(i))));
        return total;
    }

private:
    const RateLaw& law_;
    std::uint32_t constants_;
    std::uint32_t variables_;
};

// A rational function top / bottom.
struct Fraction {
    // Common factors are not cancelled by the helpers below, so equal values can have different
    // tops and bottoms. Compare fractions with equal(), not part by part.
    Polynomial top;
    Polynomial bottom;
};

Fraction multiply(const Algebra& a, const Fraction& x, const Fraction& y) {
    return {a.times(x.top, y.top), a.times(x.bottom, y.bottom)};
}

// The new bottom is the product of both bottoms, even if they are the same: 1/2 + 1/2 becomes 4/4.
// Long sums therefore grow, but the value stays exact.
Fraction add(const Algebra& a, const Fraction& x, const Fraction& y) {
    return {a.plus(a.times(x.top, y.bottom), a.times(y.top, x.bottom)),
            a.times(x.bottom, y.bottom)};
}

// Cross-multiplying avoids any gcd: 1/2 and 2/4 agree since 1*4 = 2*2. Both bottoms must be
// nonzero, as a fraction 0/0 would compare equal to everything.
bool equal(const Algebra& a, const Fraction& x, const Fraction& y) {
    return a.times(x.top, y.bottom) == a.times(y.top, x.bottom);
}

// Expands the factored value that kineticParameters computed. Compared with ratioFraction, which
// goes back to the law's own coefficients, it checks the reduction and factoring.
Fraction valueFraction(const Algebra& a, const RationalValue& value) {
    return {a.expand(value.numerator), a.expand(value.denominator)};
}

// The sign goes into the top only, so a negated ratio of 3 and 5 is (-3)/5.
Fraction ratioFraction(const Algebra& a, const CoefficientRatio& ratio) {
    Polynomial top = a.coefficient(ratio.top);
    if (ratio.negated)
        top = a.times(top, a.constant(-1));
    return {top, a.coefficient(ratio.bottom)};
}

// Multiplies the constants' values out by their exponents. V1^2 * V2^-1 takes V1 twice and the
// inverse of V2 once; an empty product gives 1/1.
Fraction productFraction(const Algebra& a, const KineticParameters& p,
                         const ConstantProduct& product) {
    Fraction result{a.constant(1), a.constant(1)};
    for (const auto& [constant, exponent] : product) {
        const Fraction value = valueFraction(a, p.constants[constant].value);
        // A negative exponent swaps top and bottom, and the loop then runs over its absolute
        // value. An exponent of zero also lands in the swapped branch but is multiplied in no
        // times.
        const Fraction factor = exponent > 0 ? value : Fraction{value.bottom, value.top};
        for (std::int32_t k = 0; k < std::abs(exponent); ++k)
            result = multiply(a, result, factor);
    }
    return result;
}

std::size_t constantNamed(const KineticParameters& p, const std::string& name) {
    for (std::size_t c = 0; c < p.constants.size(); ++c) {
        if (p.constants[c].name == name)
            return c;
    }
    // This records a failure without stopping the test, and index 0 is returned merely to have a
    // value. Later failures in the same test may follow from this one, so read the first message
    // first.
    ADD_FAILURE() << "no constant " << name;
    return 0;
}

// The product of the named constants to the given powers.
ConstantProduct named(const KineticParameters& p,
                      const std::vector<std::pair<std::string, std::int32_t>>& powers) {
    ConstantProduct product;
    for (const auto& [name, exponent] : powers)
        product.push_back({constantNamed(p, name), exponent});
    // One test compares this list with a Haldane relation by ==, which depends on order. Sorting
    // by constant index makes the order in which a test writes the names irrelevant, provided the
    // relation is in index order too.
    std::sort(product.begin(), product.end());
    return product;
}

// One row of the parameterised test: where the mechanism comes from and which velocity to derive.
// A null text selects the file.
struct ExampleCase {
    const char* file; // under examples/, or a name for `text`
    // Either a species, as in "P", or transitions written as state pairs joined by commas, as in
    // "5:1,6:1".
    const char* step;
    const char* text = nullptr; // a reaction file of its own, lines split at '\n'
};

// Splits inline text into the lines a file would have given, then joins the common path. The
// newline that ends the text adds no empty last line, since getline finds nothing after it.
Example exampleOf(const ExampleCase& c) {
    if (!c.text)
        return readExample(c.file);
    std::vector<std::string> lines;
    std::istringstream in(c.text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return exampleOf(lines);
}

// Every example with one velocity each; the reaction files by the species they form.
const ExampleCase examples[] = {
    {"rate_laws/ordered_bi_bi", "P"},
    {"rate_laws/ordered_bi_bi_irreversible", "4:1"},
    {"rate_laws/ordered_uni_bi", "P"},
    {"rate_laws/ping_pong_bi_bi", "Q"},
    {"rate_laws/random_bi_bi", "5:1,6:1"},
    {"rate_laws/theorell_chance", "2:3"},
    {"reactions/dead_end_inhibitor", "P"},
    {"reactions/fumarase_two_state", "M"},
    {"reactions/ordered_bi_bi", "P"},
    {"reactions/ordered_bi_bi", "A"},
    {"reactions/ordered_bi_bi_irreversible", "Q"},
    {"reactions/ordered_uni_bi", "Q"},
    {"reactions/ping_pong_bi_bi", "P"},
    {"reactions/random_bi_bi", "P"},
    {"reactions/substrate_inhibition", "P"},
    {"reactions/theorell_chance", "Q"},
    {"reactions/two_state_michaelis_menten", "P"},
    {"reactions/numbered/dead_end_inhibitor", "P"},
    {"reactions/numbered/substrate_inhibition", "P"},
    // Three substrates; a squared substrate; an inhibitor of both forms (slope and intercept).
    {"ordered_ter_bi", "P",
     "E + A <=> EA : k1 k2\nEA + B <=> EAB : k3 k4\nEAB + C <=> EABC : k5 k6\n"
     "EABC <=> EQ + P : k7 k8\nEQ <=> E + Q : k9 k10\n"},
    {"two_a", "P", "E + 2 A <=> EA2 : k1 k2\nEA2 <=> E + P : k3 k4\n"},
    {"mixed_inhibitor", "P",
     "E + S <=> ES : k1 k2\nES -> E + P : k3\nE + I <=> EI : k4 k5\nES + I <=> ESI : k6 k7\n"},
};

// Holds no state; it only ties the table to the test body, so each row runs and is reported as a
// test of its own.
class EveryExample : public testing::TestWithParam<ExampleCase> {};

// Works in three stages: the constants against their definitions and the printed table, then the
// Haldane relations against Keq, then Cleland's whole form against N/D. Comparisons of values are
// symbolic identities in the rate constants, not samples at chosen numbers.
TEST_P(EveryExample, ConstantsAreTheirRatiosAndClelandsFormIsTheRateLaw) {
    const Example e = exampleOf(GetParam());
    const RateLaw law = rateLawOf(e, GetParam().step);
    const KineticParameters p = kineticParameters(law);
    const Algebra a(law);
    // Some mechanisms have no such parameters, as the random bi-bi with "5:1,6:1" does. For those
    // the one promise checked is that no constants are given.
    if (p.outcome != ParametersOutcome::Parameters) {
        EXPECT_TRUE(p.constants.empty());
        return;
    }
    // The printed table names each definition by the rate law's coefficient names.
    const RateLawNames names = rateLawNames(law);
    const std::string text = kineticParametersText(law, p);
    for (const KineticConstant& c : p.constants) {
        auto nameOf = [&](const CoefficientRef& ref) {
            return ref.numerator ? names.numerator[ref.index] : names.denominator[ref.index];
        };
        // The trailing blank ends the name, so the row for K_P cannot be mistaken for one whose
        // longer name begins with K_P.
        const std::string row = c.name + std::string(" ");
        const std::string definition = (c.definition.negated ? "-" : "") +
                                       nameOf(c.definition.top) + " / " +
                                       nameOf(c.definition.bottom);
        std::istringstream lines(text);
        bool found = false;
        for (std::string line; std::getline(lines, line);) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (line.rfind(row, 0) == 0) {
                found = true;
                // The blanks around the definition make it match whole: "D_1 / D_A" is not found
                // inside "D_1 / D_A_B", and a definition without a sign is not found in a row that
                // prints "-".
                EXPECT_NE(line.find(" " + definition + " "), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(found) << c.name;
        EXPECT_TRUE(equal(a, valueFraction(a, c.value), ratioFraction(a, c.definition))) << c.name;
        for (const OtherDefinition& other : c.otherDefinitions) {
            EXPECT_TRUE(equal(a, valueFraction(a, other.value), ratioFraction(a, other.ratio)));
            // An alternative is worth listing only if it gives a different value, so equality with
            // the main value is a failure here.
            EXPECT_FALSE(equal(a, valueFraction(a, other.value), valueFraction(a, c.value)))
                << c.name << ": an alternative of the same value is listed";
        }
    }
    // Each Haldane relation holds.
    if (const std::optional<std::size_t> keq = p.find(KineticConstantKind::Keq)) {
        // Without a K_X for a reactant bound twice, Keq may lack one.
        const bool twice = std::find(p.notes.begin(), p.notes.end(),
                                     ParameterNote::SquaredReactant) != p.notes.end();
        EXPECT_TRUE(twice || !p.haldane.empty());
        for (const ConstantProduct& relation : p.haldane)
            EXPECT_TRUE(equal(a, productFraction(a, p, relation),
                              valueFraction(a, p.constants[*keq].value)))
                << constantProductText(law, p, relation);
    }
    // Cleland's form, cross-multiplied with v = N/D.
    ASSERT_FALSE(p.cleland.empty());
    // One Cleland term is expected for each denominator coefficient, including those for which no
    // product of constants was found.
    ASSERT_EQ(p.cleland.size(), law.denominator().size());
    const bool reversible = p.reverseNumerator.has_value();
    // Dereferences the lookup directly, so ask only for constants that exist: V1 here in both
    // cases, V2 and Keq only when the law is reversible.
    auto constantValue = [&](KineticConstantKind kind) {
        return valueFraction(a, p.constants[*p.find(kind)].value);
    };
    // One way, the numerator is V1 times the substrates. For a reversible law it is replaced below
    // by V1*V2*(substrates - products/Keq).
    Fraction numerator = multiply(a, constantValue(KineticConstantKind::V1),
                                  {a.monomial(p.substrates), a.constant(1)});
    if (reversible) {
        const Fraction keq = constantValue(KineticConstantKind::Keq);
        // This is -products/Keq: dividing by Keq puts its bottom on top and its top underneath.
        const Fraction reverse{a.times(a.constant(-1), a.times(a.monomial(p.products), keq.bottom)),
                               keq.top};
        numerator = multiply(a, constantValue(KineticConstantKind::V1),
                             multiply(a, constantValue(KineticConstantKind::V2),
                                      add(a, {a.monomial(p.substrates), a.constant(1)}, reverse)));
    }
    // Zero, written as an empty top over 1, to which the terms are added.
    Fraction denominator{{}, a.constant(1)};
    for (const ClelandTerm& term : p.cleland) {
        // V2*(D_m/D_S), V1/Keq*(D_m/D_P) or, one way, D_m/D_S where no product is found.
        Fraction c = ratioFraction(a, term.ratio);
        // A product of named constants already includes the scaling and is used as it is. Without
        // one, the bare ratio needs the factor matching the numerator. With Keq = V1*D_S/(V2*D_P),
        // the factors V2/D_S and V1/(Keq*D_P) are the same, so terms from both sides share one
        // scale.
        if (term.product) {
            c = productFraction(a, p, *term.product);
        } else if (reversible && term.productSide) {
            const Fraction keq = constantValue(KineticConstantKind::Keq);
            c = multiply(
                a, c, multiply(a, constantValue(KineticConstantKind::V1), {keq.bottom, keq.top}));
        } else if (reversible) {
            c = multiply(a, c, constantValue(KineticConstantKind::V2));
        }
        // The term's index leads back to the species it multiplies, so the order of the Cleland
        // terms need not match the order of the denominator.
        const Fraction withMonomial = multiply(
            a, c, {a.monomial(law.denominator().monomial(term.denominatorIndex)), a.constant(1)});
        denominator = add(a, denominator, withMonomial);
    }
    // Dividing two fractions: the numerator's top meets the denominator's bottom, and the other
    // way round.
    const Fraction cleland{a.times(numerator.top, denominator.bottom),
                           a.times(numerator.bottom, denominator.top)};
    // Cleland's form is N/D with top and bottom scaled by a common factor. Cross-multiplication
    // ignores that factor, while a wrong coefficient in a single term breaks the identity.
    EXPECT_TRUE(equal(a, cleland, {a.sum(law.numerator()), a.sum(law.denominator())}));
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryExample, testing::ValuesIn(examples),
                         [](const testing::TestParamInfo<ExampleCase>& param) {
                             // GoogleTest requires unique names made of letters, digits and
                             // underscores. The step is part of the name because one file can
                             // occur with two velocities; "rate_laws/random_bi_bi" with "5:1,6:1"
                             // becomes rate_laws_random_bi_bi_5_1_6_1.
                             std::string name =
                                 std::string(param.param.file) + "_" + param.param.step;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for a negative
                                 // char.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// Whether the product of powers of named constants equals Keq, from the coefficients.
bool keqIs(const RateLaw& law, const KineticParameters& p,
           const std::vector<std::pair<std::string, std::int32_t>>& powers) {
    // Needs a reversible law, since Keq is dereferenced. The answer is returned rather than
    // asserted, so a test can also require that a relation fails.
    const Algebra a(law);
    return equal(a, productFraction(a, p, named(p, powers)),
                 valueFraction(a, p.constants[*p.find(KineticConstantKind::Keq)].value));
}

// Keeps the order of p.constants, so the tests that use it fix the order of the constants as well
// as their names.
std::vector<std::string> constantNames(const KineticParameters& p) {
    std::vector<std::string> names;
    for (const KineticConstant& c : p.constants)
        names.push_back(c.name);
    return names;
}

// The relation Keq = V1*K_P/(V2*K_S) is checked twice: by value through the coefficients, and as
// the single list that the search for relations returned.
TEST(TextbookParameters, ReversibleMichaelisMenten) {
    const RateLaw law = rateLawOf(readExample("reactions/two_state_michaelis_menten"), "P");
    const KineticParameters p = kineticParameters(law);
    EXPECT_EQ(constantNames(p), (std::vector<std::string>{"V1", "V2", "Keq", "K_S", "K_P"}));
    EXPECT_TRUE(keqIs(law, p, {{"V1", 1}, {"K_P", 1}, {"V2", -1}, {"K_S", -1}}));
    ASSERT_EQ(p.haldane.size(), 1u);
    EXPECT_EQ(p.haldane.front(), named(p, {{"V1", 1}, {"K_P", 1}, {"V2", -1}, {"K_S", -1}}));
}

TEST(TextbookParameters, OrderedUniBi) {
    const RateLaw law = rateLawOf(readExample("rate_laws/ordered_uni_bi"), "P");
    const KineticParameters p = kineticParameters(law);
    EXPECT_EQ(constantNames(p),
              (std::vector<std::string>{"V1", "V2", "Keq", "K_A", "K_P", "K_Q", "K_iP", "K_iQ"}));
    EXPECT_TRUE(keqIs(law, p, {{"V1", 1}, {"K_P", 1}, {"K_iQ", 1}, {"V2", -1}, {"K_A", -1}}));
}

TEST(TextbookParameters, OrderedBiBiHaldaneRelationsThatHold) {
    const RateLaw law = rateLawOf(readExample("rate_laws/ordered_bi_bi"), "P");
    const KineticParameters p = kineticParameters(law);
    EXPECT_EQ(constantNames(p), (std::vector<std::string>{"V1", "V2", "Keq", "K_A", "K_B", "K_P",
                                                          "K_Q", "K_iA", "K_iB", "K_iP", "K_iQ"}));
    // Cleland's definitions: K_iA from the constant term, K_iB and K_iP from the terms of
    // three species.
    const RateLawNames names = rateLawNames(law);
    // Reads both indices as denominator coefficients and leaves out the sign, so it suits the K
    // constants asked for here but not a velocity, whose top comes from the numerator.
    auto definition = [&](const std::string& name) {
        const KineticConstant& c = p.constants[constantNamed(p, name)];
        return names.denominator[c.definition.top.index] + "/" +
               names.denominator[c.definition.bottom.index];
    };
    EXPECT_EQ(definition("K_iA"), "D_1/D_A");
    EXPECT_EQ(definition("K_iB"), "D_P_Q/D_B_P_Q");
    EXPECT_EQ(definition("K_iP"), "D_A_B/D_A_B_P");
    EXPECT_EQ(definition("K_iQ"), "D_1/D_Q");
    EXPECT_EQ(definition("K_A"), "D_B/D_A_B");
    EXPECT_TRUE(
        keqIs(law, p, {{"V1", 1}, {"K_P", 1}, {"K_iQ", 1}, {"V2", -1}, {"K_iA", -1}, {"K_B", -1}}));
    // Here V1/V2 enters squared: productFraction multiplies V1 in twice and the inverse of V2
    // twice.
    EXPECT_TRUE(
        keqIs(law, p, {{"V1", 2}, {"K_iP", 1}, {"K_Q", 1}, {"V2", -2}, {"K_A", -1}, {"K_iB", -1}}));
    // With V1/V2 to the first power it does not hold, nor does the ratio of the K_i alone.
    EXPECT_FALSE(
        keqIs(law, p, {{"V1", 1}, {"K_iP", 1}, {"K_Q", 1}, {"V2", -1}, {"K_A", -1}, {"K_iB", -1}}));
    EXPECT_FALSE(keqIs(law, p, {{"K_iP", 1}, {"K_iQ", 1}, {"K_iA", -1}, {"K_iB", -1}}));
    EXPECT_EQ(p.haldane.size(), 2u);
    // The eleven terms, each a product of the constants.
    ASSERT_EQ(p.cleland.size(), 11u);
    for (const ClelandTerm& term : p.cleland)
        EXPECT_TRUE(term.product.has_value());
    EXPECT_EQ(constantProductText(law, p, *p.cleland.front().product), "V2*K_iA*K_B");
    EXPECT_TRUE(p.notes.empty());
}

// Nine terms against the eleven of the ordered bi-bi, yet the first term and the Haldane relation
// in V1/V2 are the same as there.
TEST(TextbookParameters, TheorellChanceHasNoTernaryTerms) {
    const RateLaw law = rateLawOf(readExample("rate_laws/theorell_chance"), "2:3");
    const KineticParameters p = kineticParameters(law);
    ASSERT_EQ(p.cleland.size(), 9u);
    EXPECT_EQ(constantProductText(law, p, *p.cleland.front().product), "V2*K_iA*K_B");
    EXPECT_TRUE(
        keqIs(law, p, {{"V1", 1}, {"K_P", 1}, {"K_iQ", 1}, {"V2", -1}, {"K_iA", -1}, {"K_B", -1}}));
}

// With no constant term in the denominator, K_iA cannot be D_1/D_A as in the ordered mechanism and
// is D_P/D_A_P instead. The relation among the four K_i alone, which fails for the ordered
// mechanism, holds here.
TEST(TextbookParameters, PingPongBiBiHasNoConstantTerm) {
    const RateLaw law = rateLawOf(readExample("rate_laws/ping_pong_bi_bi"), "Q");
    const KineticParameters p = kineticParameters(law);
    EXPECT_EQ(p.notes, (std::vector<ParameterNote>{ParameterNote::NoConstantTerm}));
    ASSERT_EQ(p.cleland.size(), 8u);
    const RateLawNames names = rateLawNames(law);
    const KineticConstant& kia = p.constants[constantNamed(p, "K_iA")];
    EXPECT_EQ(names.denominator[kia.definition.top.index], "D_P");
    EXPECT_EQ(names.denominator[kia.definition.bottom.index], "D_A_P");
    EXPECT_TRUE(keqIs(law, p, {{"K_iP", 1}, {"K_iQ", 1}, {"K_iA", -1}, {"K_iB", -1}}));
    EXPECT_TRUE(
        keqIs(law, p, {{"V1", 1}, {"K_P", 1}, {"K_iQ", 1}, {"V2", -1}, {"K_A", -1}, {"K_iB", -1}}));
}

// With no reverse numerator there is no V2 to scale by, so the first term reads K_iA*K_B where the
// reversible law has V2*K_iA*K_B.
TEST(TextbookParameters, IrreversibleHasNoReverseConstants) {
    const RateLaw law = rateLawOf(readExample("rate_laws/ordered_bi_bi_irreversible"), "4:1");
    const KineticParameters p = kineticParameters(law);
    EXPECT_FALSE(p.find(KineticConstantKind::V2));
    EXPECT_FALSE(p.find(KineticConstantKind::Keq));
    EXPECT_TRUE(p.haldane.empty());
    EXPECT_EQ(p.others.size(), 1u); // P, seen as an inhibitor
    EXPECT_EQ(constantProductText(law, p, *p.cleland.front().product), "K_iA*K_B");
    // Given the monomial too, the text prints the whole term. Relative to the A*B coefficient, the
    // term in A*B*P has the ratio D_A_B_P/D_A_B, which is 1/K_ii_P, so the constant divides.
    EXPECT_EQ(constantProductText(law, p, *p.cleland.back().product,
                                  law.denominator().monomial(p.cleland.back().denominatorIndex)),
              "A*B*P/K_ii_P");
}

TEST(TextbookParameters, WhatIsNotDefined) {
    // Steady-state random bi-bi: the numerator has terms of squared species in each direction.
    const KineticParameters random =
        kineticParameters(rateLawOf(readExample("rate_laws/random_bi_bi"), "5:1,6:1"));
    EXPECT_EQ(random.outcome, ParametersOutcome::SeveralForwardTerms);
    EXPECT_TRUE(random.constants.empty());
    // A substrate's own velocity never runs forward one way.
    const KineticParameters consumed =
        kineticParameters(rateLawOf(readExample("rate_laws/ordered_bi_bi_irreversible"), "A"));
    EXPECT_EQ(consumed.outcome, ParametersOutcome::NoForwardTerm);
    // Substrate inhibition: the S^2 term is no product of the constants.
    const RateLaw inhibited = rateLawOf(readExample("reactions/substrate_inhibition"), "P");
    const KineticParameters p = kineticParameters(inhibited);
    EXPECT_EQ(p.notes, (std::vector<ParameterNote>{ParameterNote::SquaredSpecies}));
    // Counts the terms left as bare ratios; exactly one is expected, so the remaining terms must
    // still be products of constants.
    const auto unnamed = std::count_if(p.cleland.begin(), p.cleland.end(),
                                       [](const ClelandTerm& t) { return !t.product; });
    EXPECT_EQ(unnamed, 1);
    // A dead-end inhibitor of the free enzyme has a slope effect only.
    const KineticParameters deadEnd =
        kineticParameters(rateLawOf(readExample("reactions/dead_end_inhibitor"), "P"));
    EXPECT_TRUE(deadEnd.find(KineticConstantKind::Slope, deadEnd.others.front()));
    EXPECT_FALSE(deadEnd.find(KineticConstantKind::Intercept, deadEnd.others.front()));
    // A substrate bound twice has no K_X; A^2 in D is its own side's power, no squared species.
    const KineticParameters twice = kineticParameters(rateLawOf(
        exampleOf(std::vector<std::string>{"E + 2 A <=> EA2 : k1 k2", "EA2 <=> E + P : k3 k4"}),
        "P"));
    EXPECT_EQ(twice.notes, (std::vector<ParameterNote>{ParameterNote::SquaredReactant}));
    EXPECT_FALSE(twice.find(KineticConstantKind::Michaelis, twice.substrates.front().variable));
}

// An ordered bi-bi whose central complex is `central` states, every pair joined.
std::vector<std::string> centralCompleteLines(int central) {
    // State 1 binds A, state 2 binds B, states 3 to 2+central form the complex, and 3+central
    // releases Q. Six central states make 15 pairs, so 19 steps and 38 lines; seven make 21 pairs
    // and 50 lines.
    std::vector<std::string> lines;
    // Writes both directions of a step. Rate constants are numbered from the count of lines so
    // far, so the second line gets the next number: the first call gives "1 2 k1*A" and "2 1 k2".
    auto step = [&](int from, int to, const std::string& forward, const std::string& reverse) {
        lines.push_back(std::to_string(from) + " " + std::to_string(to) + " k" +
                        std::to_string(lines.size() + 1) + forward);
        lines.push_back(std::to_string(to) + " " + std::to_string(from) + " k" +
                        std::to_string(lines.size() + 1) + reverse);
    };
    step(1, 2, "*A", "");
    step(2, 3, "*B", "");
    // Taking j above i joins a pair once; step() already adds the reverse, so a full double loop
    // would duplicate transitions.
    for (int i = 3; i < 3 + central; ++i) {
        for (int j = i + 1; j < 3 + central; ++j)
            step(i, j, "", "");
    }
    step(2 + central, 3 + central, "", "*P");
    step(3 + central, 1, "", "*Q");
    return lines;
}

// Central complexes of six and seven states give coefficients of thousands and of tens of
// thousands of terms. A ratio of coefficients too large is left as it is, neither reduced nor
// factored (which would take minutes), each ratio on its own, and the text says which; the
// search for Haldane relations and Cleland's form still runs.
TEST(LargeParameters, LargeRatiosAreLeftAsTheyAre) {
    // At six central states some constants must be reduced and others not; at seven none may be.
    // The pair therefore brackets the size limit and shows that it is applied to each ratio
    // separately.
    const struct {
        int central;
        bool someReduced;
    } cases[] = {{6, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.central);
        const RateLaw law = rateLawOf(exampleOf(centralCompleteLines(c.central)), "P");
        const KineticParameters p = kineticParameters(law);
        const Algebra a(law);
        ASSERT_EQ(p.outcome, ParametersOutcome::Parameters);
        EXPECT_EQ(p.constants.size(), 11u);
        // Each value is either reduced, or the two coefficients as they are; the text names
        // the constants left so.
        std::size_t whole = 0;
        // Builds the expected list in the order of p.constants, separated by commas, to be matched
        // word for word in the printed text.
        std::string unreduced;
        for (const KineticConstant& constant : p.constants) {
            const RationalValue& value = constant.value;
            if (value.reduced)
                continue;
            ++whole;
            unreduced += (unreduced.empty() ? "" : ", ") + constant.name;
            Polynomial top = a.coefficient(constant.definition.top);
            if (constant.definition.negated)
                top = a.times(top, a.constant(-1));
            // An unreduced value must be the very coefficients of its definition, so the
            // polynomials are compared directly. This is stricter than equal(), which would accept
            // a common factor, and needs no product of two huge polynomials.
            EXPECT_EQ(a.expand(value.numerator), top) << constant.name;
            EXPECT_EQ(value.denominator.factors.front().polynomial,
                      a.coefficient(constant.definition.bottom))
                << constant.name;
        }
        EXPECT_GT(whole, 0u);
        EXPECT_EQ(whole < p.constants.size(), c.someReduced);
        // The closing full stop fixes the end of the list, so a further name printed after the
        // expected ones would fail the search.
        EXPECT_NE(kineticParametersText(law, p).find("Not reduced: " + unreduced + "."),
                  std::string::npos);
        EXPECT_FALSE(p.haldane.empty());
        EXPECT_EQ(p.cleland.size(), law.denominator().size());
    }
}

} // namespace
} // namespace lorimel
