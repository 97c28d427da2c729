/*
 * Evaluates a mechanism's velocity from its rate law. plottedVelocity reads the rate fields,
 * resolves the selection against them and builds a RateLawVelocity, whose constructor derives the
 * law once. Each call of velocity then only spreads the caller's constants over the lines and
 * evaluates that law.
 */
#include "rate_law_velocity.h"

#include "model/mechanism_graph.h"
#include "rate_law/file_rate_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorimel {

// The law is built from variables_, not from the parameter, which has been moved from by then.
// This relies on variables_ being declared before rateLaw_ in the class.
RateLawVelocity::RateLawVelocity(const TransitionList& transitions, std::int32_t stateCount,
                                 RateVariables variables, StepSelection selection,
                                 std::span<const ReactionStep> steps)
    : variables_(std::move(variables)),
      rateLaw_(fileRateLaw(transitions, stateCount, variables_, std::move(selection), steps)) {
    for (const std::string& name : variables_.constants) {
        const bool unit =
            name == unitConstant && std::any_of(steps.begin(), steps.end(),
                                                [](const ReactionStep& step) { return step.fast; });
        // Both lists grow together: for the constants k1, the unit, k2 the places are 0,
        // unitPlace, 1 and constants_ holds k1, k2. Without a fast step, a constant of the unit's
        // name is an ordinary one that needs a value.
        placeOfConstant_.push_back(unit ? unitPlace : constants_.size());
        if (!unit)
            constants_.push_back(name);
    }
}

double RateLawVelocity::velocity(std::span<const double> constants,
                                 std::span<const double> concentrations) const {
    // The rate law takes one rate constant per line and the concentrations in file order.
    std::vector<long double> K(variables_.lines.size());
    for (std::size_t line = 0; line < K.size(); ++line) {
        const std::size_t place = placeOfConstant_[variables_.lines[line].constant];
        // Lines that share a rate constant read the same place, so the caller gives each constant
        // once.
        K[line] = place == unitPlace ? 1 : constants[place];
    }
    const std::vector<long double> C(concentrations.begin(), concentrations.end());
    const long double v = rateLaw_.velocity(K, C);
    // An infinite or undefined result becomes NaN, the value by which VelocityFunction reports
    // that there is no velocity.
    return std::isfinite(v) ? static_cast<double>(v) : std::numeric_limits<double>::quiet_NaN();
}

std::unique_ptr<VelocityFunction> plottedVelocity(const MechanismGraph& graph,
                                                  const TransitionList& transitions,
                                                  std::string_view selection,
                                                  std::span<const ReactionStep> steps) {
    RateVariables variables = readRateVariables(transitions);
    // Must come before `variables` is moved into the new object. The same `steps` go to the
    // selection and to the law, so that both read the mechanism alike.
    StepSelection selected = selectSteps(selection, graph, transitions, variables, steps);
    return std::make_unique<RateLawVelocity>(transitions, graph.stateCount(), std::move(variables),
                                             std::move(selected), steps);
}

} // namespace lorimel
