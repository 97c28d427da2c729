#include "rate_law_velocity.h"

#include "model/mechanism_graph.h"

#include <cmath>
#include <limits>

namespace lorimel {

RateLawVelocity::RateLawVelocity(const TransitionList& transitions, std::int32_t stateCount,
                                 RateVariables variables, StepSelection selection)
    : variables_(variables),
      rateLaw_(transitions, stateCount, std::move(variables), std::move(selection)) {}

double RateLawVelocity::velocity(std::span<const double> constants,
                                 std::span<const double> concentrations) const {
    // The rate law takes one rate constant per line and the concentrations in file order.
    std::vector<long double> K(variables_.lines.size());
    for (std::size_t line = 0; line < K.size(); ++line)
        K[line] = constants[variables_.lines[line].constant];
    const std::vector<long double> C(concentrations.begin(), concentrations.end());
    const long double v = rateLaw_.velocity(K, C);
    return std::isfinite(v) ? static_cast<double>(v) : std::numeric_limits<double>::quiet_NaN();
}

std::unique_ptr<VelocityFunction> plottedVelocity(const MechanismGraph& graph,
                                                  const TransitionList& transitions,
                                                  std::string_view selection,
                                                  std::span<const ReactionStep> steps) {
    RateVariables variables = readRateVariables(transitions);
    StepSelection selected = selectSteps(selection, graph, transitions, variables, steps);
    return std::make_unique<RateLawVelocity>(transitions, graph.stateCount(), std::move(variables),
                                             std::move(selected));
}

} // namespace lorimel
