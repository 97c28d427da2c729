/*
 * Turns polynomials into text by appending to a string the caller owns, with the signs for
 * multiplication and powers taken from one spelling. Products are built from powers, polynomials
 * from signs and products, and factored forms from whole polynomials in parentheses. The expanded
 * form skips these structures and reads the terms of a sum directly, so it can write a long
 * coefficient in parts.
 */
#include "polynomial_text.h"

namespace lorimel {

namespace {

// Negates in unsigned arithmetic, because the lowest 64-bit value has no positive counterpart and
// negating it as signed would overflow. For -5 the subtraction wraps round to 5.
std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

} // namespace

// Powers 0 and 1 both print the bare base, so a factor with power 0 must not be passed in.
void PolynomialText::power(std::string& out, std::string_view base, std::uint32_t power) const {
    out += base;
    if (power > 1) {
        out += spelling_.powerOpen;
        out += std::to_string(power);
        out += spelling_.powerClose;
    }
}

void PolynomialText::product(std::string& out, const std::vector<VariablePower>& product,
                             const std::vector<std::string>& names) const {
    if (product.empty()) {
        out += '1';
        return;
    }
    for (std::size_t f = 0; f < product.size(); ++f) {
        if (f > 0)
            out += spelling_.multiply;
        power(out, names[product[f].variable], product[f].power);
    }
}

// Writes the sign alone; the callers add the magnitude, so that no second minus appears.
void PolynomialText::sign(std::string& out, std::int64_t coefficient, bool first) const {
    const bool negative = coefficient < 0;
    if (first)
        out += negative ? "-" : "";
    else
        out += negative ? " - " : " + ";
}

// The coefficients -2, 1 and -1 with the products k1, k2*k3^2 and none give -2*k1 + k2*k3^2 - 1.
void PolynomialText::polynomial(std::string& out, const Polynomial& polynomial,
                                const std::vector<std::string>& names) const {
    if (polynomial.empty()) {
        out += '0';
        return;
    }
    for (std::size_t t = 0; t < polynomial.size(); ++t) {
        const PolynomialTerm& term = polynomial[t];
        sign(out, term.coefficient, t == 0);
        const std::uint64_t magnitude = magnitudeOf(term.coefficient);
        // A constant term prints its magnitude even when that is 1, where a term with variables
        // leaves it out.
        if (term.product.empty()) {
            out += std::to_string(magnitude);
            continue;
        }
        if (magnitude != 1) {
            out += std::to_string(magnitude);
            out += spelling_.multiply;
        }
        product(out, term.product, names);
    }
}

void PolynomialText::factored(std::string& out, const FactoredPolynomial& value,
                              const std::vector<std::string>& names) const {
    // An unfactored value must still hold one entry in factors, the whole polynomial.
    if (!value.factored) {
        polynomial(out, value.factors.front().polynomial, names);
        return;
    }
    const std::uint64_t magnitude = magnitudeOf(value.content);
    if (value.content < 0)
        out += '-';
    if (value.factors.empty()) {
        out += std::to_string(magnitude);
        return;
    }
    // A content of -1 does not take this way: without parentheses the minus would reach only the
    // first term, so k1 + k2 is written as -(k1 + k2) below.
    if (magnitude == 1 && value.content > 0 && value.factors.size() == 1 &&
        value.factors.front().power == 1) {
        // Irreducible: the polynomial as it stands, without parentheses.
        polynomial(out, value.factors.front().polynomial, names);
        return;
    }
    if (magnitude != 1) {
        out += std::to_string(magnitude);
        out += spelling_.multiply;
    }
    for (std::size_t f = 0; f < value.factors.size(); ++f) {
        const PolynomialFactor& factor = value.factors[f];
        if (f > 0)
            out += spelling_.multiply;
        // A lone variable needs no parentheses: content 2 with the factors k1 and k2 + k3, the
        // latter squared, gives 2*k1*(k2 + k3)^2.
        const bool single = factor.polynomial.size() == 1 &&
                            factor.polynomial.front().coefficient == 1 &&
                            factor.polynomial.front().product.size() == 1 &&
                            factor.polynomial.front().product.front().power == 1;
        if (single) {
            power(out, names[factor.polynomial.front().product.front().variable], factor.power);
            continue;
        }
        out += '(';
        polynomial(out, factor.polynomial, names);
        out += ')';
        if (factor.power > 1) {
            out += spelling_.powerOpen;
            out += std::to_string(factor.power);
            out += spelling_.powerClose;
        }
    }
}

void PolynomialText::expanded(std::string& out, const CoefficientSum& sum, std::size_t i,
                              std::size_t first, std::size_t end,
                              const std::vector<std::string>& names, bool continues) const {
    std::vector<std::uint32_t> factors;
    for (std::size_t t = first; t < end; ++t) {
        const std::int64_t coefficient = sum.termCoefficient(i, t);
        sign(out, coefficient, t == first && !continues);
        const std::uint64_t magnitude = magnitudeOf(coefficient);
        if (magnitude != 1) {
            out += std::to_string(magnitude);
            out += spelling_.multiply;
        }
        sum.termFactors(i, t, factors);
        // A term without factors gets a 1 to complete the product, so a coefficient of 5 reads 5*1
        // here, equal in value to the 5 that polynomial writes.
        if (factors.empty())
            out += '1';
        // Counts runs of equal neighbours as powers: the factors 1, 1, 4 become the square of name
        // 1 times name 4. Equal factors that are not adjacent would be printed separately.
        for (std::size_t f = 0; f < factors.size();) {
            std::size_t last = f;
            while (last < factors.size() && factors[last] == factors[f])
                ++last;
            if (f > 0)
                out += spelling_.multiply;
            power(out, names[factors[f]], static_cast<std::uint32_t>(last - f));
            f = last;
        }
    }
}

} // namespace lorimel
