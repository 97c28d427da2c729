#pragma once

#include "plot_values.h"
#include "velocity_function.h"

#include "model/reaction_step.h"
#include "model/transition.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

class MechanismGraph;

// The velocity in Cleland's form, v = V1*V2*(S - P/Keq) / sum (or V1*S / sum one way), as a
// function of the kinetic constants' values and the concentrations: the same function that
// ClelandRateLaw of lorimel-cli --parameters --format writes, where every term of the sum is a
// product of powers of the constants.
class ClelandVelocity : public VelocityFunction {
public:
    // The form of `law` in its `parameters`. Raises PlotError, saying why, where the velocity
    // has no Cleland form or a term of it is no product of the constants.
    ClelandVelocity(const RateLaw& law, const KineticParameters& parameters);

    // The kinetic constants' names, in the order of KineticParameters::constants.
    const std::vector<std::string>& constantNames() const override { return constants_; }
    // The species in order of first appearance in the file, as the rate law reads them.
    const std::vector<std::string>& speciesNames() const override { return species_; }
    std::string_view constantKind() const override { return "kinetic constant of the velocity"; }
    double velocity(std::span<const double> constants,
                    std::span<const double> concentrations) const override;

    // Each constant's value at these rate constants, given in order of first appearance in the
    // file (as RateLawVelocity::constantNames() orders them), in the order of constantNames().
    std::vector<double> constantValues(std::span<const double> rateConstants) const;
    // The same with every rate constant at 1.
    const std::vector<double>& valuesAtUnitRateConstants() const { return unitValues_; }

private:
    // A product of powers: of constants (index into the values), or of concentrations.
    struct Power {
        std::size_t index = 0;
        std::int32_t exponent = 0;
    };
    // The powers of term t are powers_[termStart_[t] .. termStart_[t + 1]), the constants'
    // first and then the concentrations' from speciesStart_[t].
    std::vector<Power> powers_;
    std::vector<std::size_t> termStart_;
    std::vector<std::size_t> speciesStart_;
    std::vector<Power> substrates_; // S, by concentration
    std::vector<Power> products_;   // P; empty one way
    std::size_t v1_ = 0;
    std::size_t v2_ = 0;
    std::size_t keq_ = 0;
    bool reversible_ = false;
    std::vector<std::string> constants_;
    std::vector<std::string> species_;
    std::vector<RationalValue> values_; // by constant, in the rate constants' canonical numbers
    // For each canonical number, the rate constant's place in order of first appearance.
    std::vector<std::size_t> rateConstantPlace_;
    std::vector<double> unitValues_;
};

// The velocity of `selection` in Cleland's form, read as plottedVelocity reads it. Raises what
// plottedVelocity raises for the selection and the rate fields, and PlotError where the
// velocity has no Cleland form that the constants alone give.
std::unique_ptr<ClelandVelocity> plottedClelandVelocity(const MechanismGraph& graph,
                                                        const TransitionList& transitions,
                                                        std::string_view selection,
                                                        std::span<const ReactionStep> steps = {});

// Whether Cleland's nomenclature names a kinetic constant `name` in a mechanism of `species`:
// V1, V2, Keq, or K_X, K_iX, K_is_X or K_ii_X of a species X.
bool isKineticConstantName(std::string_view name, std::span<const std::string> species);

// The constants a values file names, in its order: rate constants of the file, and kinetic
// constants (isKineticConstantName) that are no species. A name of both kinds (K_S, a fast
// step's dissociation constant and S's Michaelis constant) is in neither list: it goes with the
// others.
struct ValueNames {
    std::vector<std::string> rateConstants;
    std::vector<std::string> kineticConstants;
};
ValueNames valueNames(const PlotValues& values, std::span<const std::string> rateConstants,
                      std::span<const std::string> species);

// The velocity that a values file plots: Cleland's form where `values` name a kinetic constant
// (isKineticConstantName) and no rate constant of the file; otherwise the rate law, as
// plottedVelocity gives it. A name that is both a rate constant and a kinetic constant (K_S, a
// fast step's dissociation constant and S's Michaelis constant) goes with the other names, and
// with the rate constants where there are none. Raises what those two raise, and PlotError
// where `values` name rate constants and kinetic constants both.
std::unique_ptr<VelocityFunction> plottedVelocityOfValues(const MechanismGraph& graph,
                                                          const TransitionList& transitions,
                                                          std::string_view selection,
                                                          const PlotValues& values,
                                                          std::span<const ReactionStep> steps = {});

} // namespace lorimel
