#pragma once

// The public entry of the steady-state rate law: RateLaw, with its coefficients
// (coefficient_sum.h) and its Haldane relation (haldane.h).

#include "coefficient_sum.h"
#include "equilibrium_segments.h"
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
    // The velocity with the fast lines of `segments` at equilibrium: within a segment each
    // form's share is its equilibrium weight over the segment's, and the segments' steady state
    // under the slow lines, each weighted by its form's share, sets the rest. The limit of the
    // ordinary law as the fast constants grow with their ratios fixed; a fast link's constants
    // enter only through their ratio, those of a link closing a cycle of fast links not at all.
    // The net flux of a fast link is its part's slow outflow less its slow inflow. Raises
    // RapidEquilibriumError where the velocity takes a fast link's lines otherwise than as its
    // net flux, takes the net flux of a fast link on a cycle of fast links, or no line is slow;
    // std::length_error past 65,536 rate constants.
    RateLaw(const TransitionList& transitions, std::int32_t stateCount,
            const RateVariables& variables, StepSelection selection,
            const EquilibriumSegments& segments);

    const StepSelection& selection() const { return selection_; }
    // What a rapid-equilibrium law takes at equilibrium, a sentence for its comment; empty for
    // the ordinary law.
    const std::string& assumption() const { return assumption_; }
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
    friend class RapidEquilibriumBuilder;
    // Numbers the constants and species in canonical order, and gives each constant of
    // `variables` its rank and each species its canonical number.
    void orderVariables(const RateVariables& variables, std::vector<std::uint32_t>& rankOfConstant,
                        std::vector<std::uint32_t>& rankOfSpecies);

    StepSelection selection_;
    std::string assumption_;
    std::vector<RateLawConstant> constants_;
    std::vector<RateLawSpecies> species_;
    std::vector<std::uint32_t> constantOfLine_;
    std::vector<std::uint32_t> speciesOfConcentration_;
    CoefficientSum numerator_;
    CoefficientSum denominator_;
};

} // namespace lorimel
