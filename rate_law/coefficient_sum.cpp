// The coefficients of a rate law: their terms read from the compact records, and the canonical
// order of names.

#include "coefficient_sum.h"

#include "coefficient_records_internal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace lorimel {

// Orders names so that k2 comes before k10. The walk goes through both names at once, taking a run
// of digits as one number and other characters one by one. i and j may drift apart, since equal
// numbers can differ in length, as 007 and 7 do.
bool canonicalNameLess(std::string_view a, std::string_view b) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Runs of digits compare as numbers: without leading zeros, the longer is larger.
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            std::size_t startA = i;
            std::size_t startB = j;
            // Stops one short of the end so that "0" or "00" keeps a digit.
            while (startA + 1 < endA && a[startA] == '0')
                ++startA;
            while (startB + 1 < endB && b[startB] == '0')
                ++startB;
            const std::string_view numberA = a.substr(startA, endA - startA);
            const std::string_view numberB = b.substr(startB, endB - startB);
            // Comparing lengths and then digits never converts to an integer, so a run of digits
            // of whatever length cannot overflow.
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        // Compared as unsigned so that bytes above 127 sort after ASCII whether or not char is
        // signed.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One name has run out and the other has not: the shorter comes first, k before k1.
    if ((i < a.size()) != (j < b.size()))
        return i >= a.size();
    // Equal as numbers (k01 and k1): byte order decides, so that distinct names never tie.
    return a < b;
}

// Counts the stored terms, not the sum of their counts: a term with count 2 adds 1.
std::size_t CoefficientSum::totalTerms() const {
    std::size_t total = 0;
    for (const Group& group : groups_)
        total += group.counts.size();
    return total;
}

namespace {

// An exponent of 0 gives 1, even for a base of 0.
long double power(long double base, std::uint32_t exponent) {
    long double result = 1;
    for (std::uint32_t i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

} // namespace

// Unpacks group i, which must exist, into a polynomial whose variables are the ranks of constants.
// The group's monomial of species is not part of the result.
Polynomial CoefficientSum::coefficient(std::size_t i) const {
    const Group& group = groups_[i];
    const std::size_t width = std::size_t(factorsPerTerm_) * bytesPerFactor_;
    Polynomial polynomial;
    polynomial.reserve(group.counts.size());
    for (std::size_t t = 0; t < group.counts.size(); ++t) {
        PolynomialTerm term;
        term.coefficient = group.counts[t];
        // Records lie end to end without separators: with 3 factors of 2 bytes the width is 6, and
        // term 2 starts at byte 12.
        const std::uint8_t* record = group.terms.data() + t * width;
        for (std::uint32_t f = 0; f < factorsPerTerm_; ++f) {
            const std::uint32_t rank = readRank(record + f * bytesPerFactor_, bytesPerFactor_);
            // The unit is a factor of 1 and is left out; a term of nothing but units keeps an
            // empty product and its count.
            if (rank == unitRank_)
                continue;
            // Only the last factor is looked at, so equal ranks must follow one another in the
            // record to merge: 2, 2, 5 becomes rank 2 to the power 2 and rank 5 to the power 1.
            if (!term.product.empty() && term.product.back().variable == rank)
                ++term.product.back().power;
            else
                term.product.push_back({rank, 1});
        }
        polynomial.push_back(std::move(term));
    }
    return polynomial;
}

// Unlike coefficient, repeats stay separate entries: 2, 2, 5 gives three factors. What `factors`
// held before is overwritten, so a caller can pass the same vector for many terms.
void CoefficientSum::termFactors(std::size_t i, std::size_t t,
                                 std::vector<std::uint32_t>& factors) const {
    const std::size_t width = std::size_t(factorsPerTerm_) * bytesPerFactor_;
    const std::uint8_t* record = groups_[i].terms.data() + t * width;
    // Sized for the full record first, so that the indexed writes below stay inside, then cut to
    // the factors kept.
    factors.resize(factorsPerTerm_);
    std::size_t kept = 0;
    for (std::uint32_t f = 0; f < factorsPerTerm_; ++f) {
        const std::uint32_t rank = readRank(record + f * bytesPerFactor_, bytesPerFactor_);
        if (rank != unitRank_)
            factors[kept++] = rank;
    }
    factors.resize(kept);
}

// `constants` is indexed by canonical rank and `species` by the variable of the monomials. With
// constants 3 and 5, a term of count 2 and ranks 0, 0, 1 gives 2 * 3 * 3 * 5 = 90; a monomial of
// one species squared, at 0.5, makes that 22.5.
long double CoefficientSum::value(std::span<const long double> constants,
                                  std::span<const long double> species) const {
    const std::size_t width = std::size_t(factorsPerTerm_) * bytesPerFactor_;
    long double sum = 0;
    for (const Group& group : groups_) {
        long double coefficient = 0;
        for (std::size_t t = 0; t < group.counts.size(); ++t) {
            long double product = static_cast<long double>(group.counts[t]);
            const std::uint8_t* record = group.terms.data() + t * width;
            for (std::uint32_t f = 0; f < factorsPerTerm_; ++f) {
                const std::uint32_t rank = readRank(record + f * bytesPerFactor_, bytesPerFactor_);
                // The unit is skipped before the lookup, so `constants` needs no entry for it.
                if (rank != unitRank_)
                    product *= constants[rank];
            }
            coefficient += product;
        }
        // Applied once to the group's finished sum, as all its terms share the monomial.
        for (const VariablePower& factor : group.monomial)
            coefficient *= power(species[factor.variable], factor.power);
        sum += coefficient;
    }
    return sum;
}

} // namespace lorimel
