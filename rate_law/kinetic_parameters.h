#pragma once

// The kinetic parameters of a rate law in Cleland's nomenclature (V1, V2, Keq, K_A, K_iA ...),
// each a ratio of two of its coefficients, and the rate law rewritten in them.

#include "polynomial.h"
#include "rate_law.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lorimel {

// A coefficient of the rate law: coefficient `index` of the numerator or of the denominator.
struct CoefficientRef {
    bool numerator = false;
    std::size_t index = 0;

    friend bool operator==(const CoefficientRef&, const CoefficientRef&) = default;
};

// top / bottom, negated where `negated` (a reverse coefficient of the numerator is negative).
struct CoefficientRatio {
    CoefficientRef top;
    CoefficientRef bottom;
    bool negated = false;

    friend bool operator==(const CoefficientRatio&, const CoefficientRatio&) = default;
};

// Coefficients of more terms than this are not reduced against one another, and reduced sides
// of more terms are not factored: FLINT's gcd and factorization grow much faster than the
// terms, so a large mechanism would otherwise run for hours.
inline constexpr std::size_t largestReducedCoefficient = 4000;

// A ratio of polynomials in the rate constants with no common factor, each side factored; or,
// where `reduced` is false, the two coefficients of the ratio as they are (a side of more than
// largestReducedCoefficient terms).
struct RationalValue {
    FactoredPolynomial numerator;
    FactoredPolynomial denominator;
    bool reduced = true;
};

// What a kinetic constant stands for.
enum class KineticConstantKind {
    V1,         // the forward maximum velocity (per unit of enzyme, as v is)
    V2,         // the reverse maximum velocity
    Keq,        // the equilibrium constant
    Michaelis,  // K_X of a substrate or a product
    Inhibition, // K_iX of a substrate or a product
    Slope,      // K_is_X: the slope effect of a species of neither side
    Intercept,  // K_ii_X: its intercept effect
};

// A ratio the rules also allow for a constant, and its value.
struct OtherDefinition {
    CoefficientRatio ratio;
    RationalValue value;
};

// One kinetic constant: its name, the ratio of coefficients that defines it, and its value.
struct KineticConstant {
    KineticConstantKind kind = KineticConstantKind::V1;
    std::optional<std::uint32_t> species; // the species of K_X, K_iX, K_is_X, K_ii_X
    std::string name;
    CoefficientRatio definition;
    RationalValue value;
    // Other ratios the same rules allow for this constant whose values differ from the one
    // taken.
    std::vector<OtherDefinition> otherDefinitions;
};

// A product of powers of the kinetic constants: (constant index, nonzero exponent), by index.
using ConstantProduct = std::vector<std::pair<std::size_t, std::int32_t>>;

// A term c*m of the denominator of Cleland's form v = V1*V2*(S - P/Keq) / sum of c*m (or, one
// way, v = V1*S / sum of c*m), where m is a concentration monomial.
struct ClelandTerm {
    std::size_t denominatorIndex = 0; // m's coefficient in the rate law's denominator
    // c as written: V2*(D_m/D_S) (ratio = D_m/D_S), or V1/Keq*(D_m/D_P) for a term of products
    // alone (ratio = D_m/D_P); one way, D_m/D_S.
    CoefficientRatio ratio;
    bool productSide = false;
    // c as a product of powers of the kinetic constants (V2 or V1/Keq included); nothing when
    // no such product equals it.
    std::optional<ConstantProduct> product;
};

// Why a part of the nomenclature is missing or has lost its textbook meaning.
enum class ParameterNote {
    NoSubstrateTerm, // the denominator has no term of all substrates: no V1, no K_X
    NoProductTerm,   // it has no term of all products: no V2, no product K_X
    NoConstantTerm,  // no constant term (as in ping-pong): the K_iX come from other terms
    SquaredSpecies,  // a species stands in the denominator to a higher power than in N: not
                     // of Cleland's shape
    SquaredReactant, // a reactant stands squared in its side's numerator term: no K_X for it
};

// What the numerator allows.
enum class ParametersOutcome {
    Parameters,          // the fields below hold them
    NoForwardTerm,       // the numerator has no positive term: the velocity has no V1
    SeveralForwardTerms, // the positive terms span several concentration monomials
    SeveralReverseTerms, // the negative terms do
};

struct KineticParameters {
    ParametersOutcome outcome = ParametersOutcome::Parameters;
    // The monomials of the forward (S) and reverse (P) numerator terms; `reverse` empty one way.
    std::vector<VariablePower> substrates;
    std::vector<VariablePower> products;
    std::optional<std::size_t> forwardNumerator; // coefficient indices of N_S and N_P
    std::optional<std::size_t> reverseNumerator;
    // The numerator's coefficients with a positive term and those with a negative one: one
    // each (or none reverse) where the outcome is Parameters.
    std::vector<std::size_t> forwardTerms;
    std::vector<std::size_t> reverseTerms;
    // The species of the denominator on neither side, in canonical order.
    std::vector<std::uint32_t> others;
    std::vector<KineticConstant> constants;
    // Keq = product, for the smallest products of the other constants that equal it, as many
    // as are independent.
    std::vector<ConstantProduct> haldane;
    // Cleland's form, one term per denominator coefficient; empty without V1 (and V2 and Keq
    // where the numerator has a reverse part).
    std::vector<ClelandTerm> cleland;
    std::vector<ParameterNote> notes;

    // The index in `constants` of the constant of this kind (and species), if any.
    std::optional<std::size_t> find(KineticConstantKind kind,
                                    std::optional<std::uint32_t> species = std::nullopt) const;
};

// The kinetic parameters of `law`'s velocity. The substrates are the species of its forward
// numerator term, the products those of its reverse term; every other species of the
// denominator is an inhibitor (K_is_X = D_1/D_X, K_ii_X = D_S/D_S_X). K_X is D_(S/X) / D_S
// for a substrate and likewise for a product; K_iX is D_m / D_mX for a monomial m of the other
// side's species, taken whole where it can be, else 1, else the first in canonical order.
KineticParameters kineticParameters(const RateLaw& law);

} // namespace lorimel
