#pragma once

#include "polynomial.h"

#include <cstdint>
#include <optional>

namespace lorimel {

// Polynomial algebra by FLINT's multivariate integer polynomials (FLINT's integer matrices are
// wrapped in flint_lattice.h). Variables are numbered 0..variableCount-1.

// The polynomial factored over the integers, in the canonical order FactoredPolynomial
// describes, whatever order FLINT keeps internally. Left unfactored (factored false) when FLINT
// gives up or a number does not fit 64 bits. The zero polynomial stays as it is.
FactoredPolynomial factorPolynomial(const Polynomial& polynomial, std::uint32_t variableCount);

// a / g and b / g for the greatest common divisor g of a and b (g's sign chosen so that b's
// first term stays positive); nothing when FLINT cannot tell or a number does not fit 64 bits.
struct ReducedRatio {
    Polynomial numerator;
    Polynomial denominator;
};
std::optional<ReducedRatio> cancelCommonFactor(const Polynomial& a, const Polynomial& b,
                                               std::uint32_t variableCount);

// a * b and a + b in canonical order; nothing when a number does not fit 64 bits.
std::optional<Polynomial> multiplyPolynomials(const Polynomial& a, const Polynomial& b,
                                              std::uint32_t variableCount);
std::optional<Polynomial> addPolynomials(const Polynomial& a, const Polynomial& b,
                                         std::uint32_t variableCount);

// The factored polynomial multiplied out; nothing when a number does not fit 64 bits.
std::optional<Polynomial> expandFactored(const FactoredPolynomial& value,
                                         std::uint32_t variableCount);

} // namespace lorimel
