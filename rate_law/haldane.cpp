// The Haldane relation, read from the numerator of the rate law.

#include "rate_law.h"

#include "flint_polynomials.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lorimel {

// Splits the numerator by sign, cancels what the two parts share and checks that each keeps a
// single species monomial. For k1 k2 A - k3 k4 P this gives P / A = k1 k2 / (k3 k4).
HaldaneRelation RateLaw::haldane() const {
    HaldaneRelation relation;
    if (numerator_.totalTerms() > haldaneTermLimit) {
        relation.outcome = HaldaneOutcome::TooLarge;
        return relation;
    }
    // The forward and reverse parts as polynomials in the rate constants and then the species.
    const auto constantCount = std::uint32_t(constants_.size());
    Polynomial forward;
    Polynomial reverse;
    for (std::size_t i = 0; i < numerator_.size(); ++i) {
        for (PolynomialTerm term : numerator_.coefficient(i)) {
            // Species are numbered after the constants: with 5 constants, species 2 becomes
            // variable 7, which split() undoes.
            for (const VariablePower& factor : numerator_.monomial(i))
                term.product.push_back({constantCount + factor.variable, factor.power});
            if (term.coefficient > 0) {
                forward.push_back(std::move(term));
            } else {
                // The reverse part is stored with its sign removed, as the relation subtracts it.
                term.coefficient = -term.coefficient;
                reverse.push_back(std::move(term));
            }
        }
    }
    if (forward.empty() || reverse.empty())
        return relation; // OneWay
    const std::optional<ReducedRatio> reduced =
        cancelCommonFactor(forward, reverse, constantCount + std::uint32_t(species_.size()));
    // Set ahead of the tests, so both a failed reduction and a failed split return it.
    relation.outcome = HaldaneOutcome::SeveralTerms;
    if (!reduced)
        return relation;
    // Each part must be one concentration monomial times a polynomial in the rate constants.
    auto split = [&](const Polynomial& part, std::vector<VariablePower>& monomial,
                     Polynomial& constants) {
        bool first = true;
        for (const PolynomialTerm& term : part) {
            PolynomialTerm constantPart;
            constantPart.coefficient = term.coefficient;
            std::vector<VariablePower> speciesPart;
            for (const VariablePower& factor : term.product) {
                if (factor.variable < constantCount)
                    constantPart.product.push_back(factor);
                else
                    speciesPart.push_back({factor.variable - constantCount, factor.power});
            }
            // The first term fixes the monomial; a later term with another one means there is no
            // single concentration term.
            if (first)
                monomial = speciesPart;
            else if (speciesPart != monomial)
                return false;
            first = false;
            constants.push_back(std::move(constantPart));
        }
        std::sort(constants.begin(), constants.end(),
                  [](const PolynomialTerm& a, const PolynomialTerm& b) {
                      return canonicalProductLess(a.product, b.product);
                  });
        return true;
    };
    // A failed split may leave the fields partly filled, so they count just when the outcome is
    // Relation.
    if (!split(reduced->numerator, relation.substrates, relation.forward) ||
        !split(reduced->denominator, relation.products, relation.reverse))
        return relation;
    relation.outcome = HaldaneOutcome::Relation;
    return relation;
}

} // namespace lorimel
