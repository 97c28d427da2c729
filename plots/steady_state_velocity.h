#pragma once

#include "velocity_function.h"

#include "model/rate_field.h"
#include "model/transition.h"
#include "rate_law/step_selection.h"

#include <cstdint>

namespace lorimel {

class MechanismGraph;

// The velocity from the numerical steady state of the rate matrix, computed apart from the
// rate law: each line's rate is its rate constant times the concentrations its field names;
// v is the weighted net flux k_FT p_F - k_TF p_T of the selected steps, parallel lines added,
// or the weighted rates k p_F of the selected lines.
// Accurate to the steady state's long double, which has no subtractions; the check of the
// plots' rate-law values.
class SteadyStateVelocity : public VelocityFunction {
public:
    SteadyStateVelocity(const MechanismGraph& graph, const TransitionList& transitions,
                        RateVariables variables, StepSelection selection);

    const std::vector<std::string>& constantNames() const override { return variables_.constants; }
    const std::vector<std::string>& speciesNames() const override { return variables_.species; }
    double velocity(std::span<const double> constants,
                    std::span<const double> concentrations) const override;

private:
    std::int32_t stateCount_;
    std::vector<std::pair<std::int32_t, std::int32_t>> steps_; // (from, to) of every line
    RateVariables variables_;
    StepSelection selection_;
};

} // namespace lorimel
