#pragma once

// The public entry of the steady-state rate law: RateLaw, with its coefficients
// (coefficient_sum.h) and its Haldane relation (haldane.h).

#include "coefficient_sum.h"
#include "haldane.h"
#include "polynomial.h"
#include "step_selection.h"

#include "model/rate_field.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lorimel {

// A rate constant of the rate law: its name and the 0-based line whose K entry gives its value.
struct RateLawConstant {
    std::string name;
    std::size_t firstLine = 0;
};

// A species: its name and its place j in the concentration vector (C(j + 1)).
struct RateLawSpecies {
    std::string name;
    std::uint32_t concentration = 0;
};

// The steady-state velocity of a mechanism, v = N / D, per unit of total enzyme: N is the net
// flux of the selected steps, reduced (every pair of terms that cancel cancelled, like terms
// combined), and D the sum of every state's tree products, as in the Expression script.
//
// Canonical order: rate constants and species by name, names compared with their runs of digits
// as numbers (k2 before k10) and otherwise byte by byte; monomials and terms by degree, then
// factor by factor in that order.
class RateLaw {
public:
    // Coefficients of at most this many terms are factored; larger ones stay expanded.
    static constexpr std::size_t factorTermLimit = 48;
    // The Haldane relation is sought in numerators of at most this many terms.
    static constexpr std::size_t haldaneTermLimit = 5000;

    // `transitions` numbered, over the states 1..stateCount. Raises MemoryBudgetExceeded when
    // the terms would not fit in memory, std::length_error past 65,536 rate constants.
    RateLaw(const TransitionList& transitions, std::int32_t stateCount,
            const RateVariables& variables, StepSelection selection);

    const StepSelection& selection() const { return selection_; }
    // Canonical order.
    const std::vector<RateLawConstant>& constants() const { return constants_; }
    const std::vector<RateLawSpecies>& species() const { return species_; }
    // For each line, the canonical number of its rate constant.
    const std::vector<std::uint32_t>& constantOfLine() const { return constantOfLine_; }
    // For each concentration C(j + 1), the canonical number of its species.
    const std::vector<std::uint32_t>& speciesOfConcentration() const {
        return speciesOfConcentration_;
    }

    const CoefficientSum& numerator() const { return numerator_; }
    const CoefficientSum& denominator() const { return denominator_; }

    // Coefficient i of a sum, factored when it has at most factorTermLimit terms.
    FactoredPolynomial factoredCoefficient(const CoefficientSum& sum, std::size_t i) const;

    HaldaneRelation haldane() const;

    // v at these rate constants (one per line, as K: a name takes the value of its first line)
    // and concentrations (as C). Raises std::invalid_argument when their sizes do not fit.
    long double velocity(std::span<const long double> K, std::span<const long double> C) const;

private:
    friend class RateLawBuilder;
    StepSelection selection_;
    std::vector<RateLawConstant> constants_;
    std::vector<RateLawSpecies> species_;
    std::vector<std::uint32_t> constantOfLine_;
    std::vector<std::uint32_t> speciesOfConcentration_;
    CoefficientSum numerator_;
    CoefficientSum denominator_;
};

} // namespace lorimel
