#pragma once

#include "velocity_function.h"

#include "rate_law/rate_law.h"

#include <memory>
#include <span>
#include <string_view>

namespace lorimel {

class MechanismGraph;

// The velocity as the rate law gives it, v = N / D evaluated from its coefficients: the same
// function that lorimel-cli --rate-law writes.
class RateLawVelocity : public VelocityFunction {
public:
    // With the file's `steps` that are marked fast at equilibrium (fileRateLaw).
    RateLawVelocity(const TransitionList& transitions, std::int32_t stateCount,
                    RateVariables variables, StepSelection selection,
                    std::span<const ReactionStep> steps = {});

    // The rate constants but the unit constant of a fast step given by its dissociation
    // constant, which stands for 1 and takes no value.
    const std::vector<std::string>& constantNames() const override { return constants_; }
    const std::vector<std::string>& speciesNames() const override { return variables_.species; }
    double velocity(std::span<const double> constants,
                    std::span<const double> concentrations) const override;

private:
    RateVariables variables_;
    RateLaw rateLaw_;
    std::vector<std::string> constants_;
    // By rate constant of variables_: its place in constants_, or unitPlace for the unit.
    std::vector<std::size_t> placeOfConstant_;
    static constexpr std::size_t unitPlace = static_cast<std::size_t>(-1);
};

// The velocity that the plots draw: of a step "FROM:TO", a sum of steps "5:1,6:1" or the
// formation of a species "P", as --rate-law reads it, by the file's `steps` where it keeps
// them. Raises InvalidRateField for a malformed rate field and StepSelectionError for a
// selection that does not fit the mechanism (both std::invalid_argument), std::bad_alloc when
// the rate law would not fit in memory.
std::unique_ptr<VelocityFunction> plottedVelocity(const MechanismGraph& graph,
                                                  const TransitionList& transitions,
                                                  std::string_view selection,
                                                  std::span<const ReactionStep> steps = {});

} // namespace lorimel
