#include "polynomial.h"

#include <cmath>

namespace lorimel {

long double valueAt(const Polynomial& polynomial, std::span<const long double> values) {
    long double sum = 0;
    for (const PolynomialTerm& term : polynomial) {
        long double product = static_cast<long double>(term.coefficient);
        for (const VariablePower& factor : term.product)
            product *= std::pow(values[factor.variable], static_cast<long double>(factor.power));
        sum += product;
    }
    return sum;
}

long double valueAt(const FactoredPolynomial& value, std::span<const long double> values) {
    long double product = static_cast<long double>(value.content);
    for (const PolynomialFactor& factor : value.factors)
        product *=
            std::pow(valueAt(factor.polynomial, values), static_cast<long double>(factor.power));
    return product;
}

std::uint64_t degree(const std::vector<VariablePower>& product) {
    std::uint64_t sum = 0;
    for (const VariablePower& factor : product)
        sum += factor.power;
    return sum;
}

bool canonicalProductLess(const std::vector<VariablePower>& a,
                          const std::vector<VariablePower>& b) {
    const std::uint64_t degreeA = degree(a);
    const std::uint64_t degreeB = degree(b);
    if (degreeA != degreeB)
        return degreeA < degreeB;
    // Written out, the sequences differ first where the factors first differ: at a different
    // variable, or where one power runs out (the next variable then follows on that side).
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].variable != b[i].variable)
            return a[i].variable < b[i].variable;
        if (a[i].power != b[i].power) {
            // The side with the smaller power goes on with its next variable, larger than this
            // one, where the other still repeats this one; equal degrees ensure a next one.
            return a[i].power > b[i].power;
        }
    }
    return a.size() < b.size();
}

} // namespace lorimel
