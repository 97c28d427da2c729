#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lorimel {

// A variable of a polynomial and its power.
struct VariablePower {
    std::uint32_t variable = 0;
    std::uint32_t power = 0;

    friend bool operator==(const VariablePower&, const VariablePower&) = default;
};

// One term: an integer times a product of powers, the variables in ascending order, each once.
struct PolynomialTerm {
    std::int64_t coefficient = 0;
    std::vector<VariablePower> product;

    friend bool operator==(const PolynomialTerm&, const PolynomialTerm&) = default;
};

// A sum of terms, no two with the same product, in canonical order of their products.
using Polynomial = std::vector<PolynomialTerm>;

// A factor of a FactoredPolynomial and its power.
struct PolynomialFactor {
    Polynomial polynomial;
    std::uint32_t power = 1;

    friend bool operator==(const PolynomialFactor&, const PolynomialFactor&) = default;
};

// content * factor1^power1 * factor2^power2 ... When `factored` is false the polynomial was
// left as it is: one factor, power 1, content 1. A factored one has its single-variable factors
// first (in variable order), then the others by number of terms and then term by term; the first
// term of every factor of several terms is positive, its sign moved into the content.
struct FactoredPolynomial {
    std::int64_t content = 1;
    std::vector<PolynomialFactor> factors;
    bool factored = false;

    friend bool operator==(const FactoredPolynomial&, const FactoredPolynomial&) = default;
};

// The value of the polynomial, or of the factored one, with variable i at values[i].
long double valueAt(const Polynomial& polynomial, std::span<const long double> values);
long double valueAt(const FactoredPolynomial& value, std::span<const long double> values);

// The degree of a product: the sum of its powers.
std::uint64_t degree(const std::vector<VariablePower>& product);

// Canonical order of products: lower degree first, then the variables written out one by one
// (k1^2*k3 as k1, k1, k3) compared in turn by index, a product that ends first coming first.
// Variables are numbered in the canonical order of their names.
bool canonicalProductLess(const std::vector<VariablePower>& a, const std::vector<VariablePower>& b);

} // namespace lorimel
