#pragma once

// The coefficients of a rate law's numerator or denominator, in compact storage, and the
// canonical order of the names of rate constants and species.

#include "polynomial.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lorimel {

// The numerator or the denominator of a rate law: a sum over concentration monomials, each
// with a coefficient that is a polynomial in the rate constants. The coefficients are held in
// a compact form (one byte or two per factor of a term, each distinct term once with its
// count) and made into Polynomials one at a time.
class CoefficientSum {
public:
    // In canonical order.
    std::size_t size() const { return groups_.size(); }
    // The monomial of coefficient i: species in canonical numbering.
    const std::vector<VariablePower>& monomial(std::size_t i) const { return groups_[i].monomial; }
    // The number of distinct terms of coefficient i, and of all coefficients.
    std::size_t termCount(std::size_t i) const { return groups_[i].counts.size(); }
    std::size_t totalTerms() const;
    // The coefficient of monomial i, its terms in canonical order.
    Polynomial coefficient(std::size_t i) const;
    // Term t of coefficient i without making a Polynomial: its integer and its factors, each a
    // constant's canonical number, ascending, a power written as repeats.
    std::int64_t termCoefficient(std::size_t i, std::size_t t) const {
        return groups_[i].counts[t];
    }
    void termFactors(std::size_t i, std::size_t t, std::vector<std::uint32_t>& factors) const;
    // The sum at these values of the constants and the species (both in canonical numbering).
    long double value(std::span<const long double> constants,
                      std::span<const long double> species) const;

private:
    friend class RateLawBuilder;          // fills the groups (rate_law.cpp)
    friend class RapidEquilibriumBuilder; // and those of rapid_equilibrium_law.cpp
    struct Group {
        std::vector<VariablePower> monomial;
        // termCount() records of factorsPerTerm_ ranks of bytesPerFactor_ bytes each
        // (coefficient_records_internal.h).
        std::vector<std::uint8_t> terms;
        std::vector<std::int64_t> counts;
    };
    std::uint32_t factorsPerTerm_ = 0;
    std::uint32_t bytesPerFactor_ = 1;
    // A rank that stands for the factor 1, padding the records of terms of fewer factors; none
    // matches it in the ordinary law.
    std::uint32_t unitRank_ = ~std::uint32_t{0};
    std::vector<Group> groups_;
};

// Whether name a comes before name b in the rate law's canonical order.
bool canonicalNameLess(std::string_view a, std::string_view b);

} // namespace lorimel
