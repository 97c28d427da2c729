/*
 * Computes the velocity by solving the steady state numerically for each set of values. The
 * constructor keeps the end states of every line, in line order, beside the rate variables and the
 * selection. velocity fills a rate matrix from them, has steadyState find the fraction of each
 * state, and sums the weighted fluxes of the selected steps and lines. It changes no member, so
 * calls do not depend on one another.
 */
#include "steady_state_velocity.h"

#include "model/mechanism_graph.h"
#include "verification/steady_state.h"

#include <cmath>
#include <limits>

namespace lorimel {

SteadyStateVelocity::SteadyStateVelocity(const MechanismGraph& graph,
                                         const TransitionList& transitions, RateVariables variables,
                                         StepSelection selection)
    : stateCount_(graph.stateCount()), variables_(std::move(variables)),
      selection_(std::move(selection)) {
    // Every transition is kept, even one that velocity skips, so that an index into steps_ is also
    // the index into variables_.lines and the one a SelectedLine holds.
    for (const Transition& transition : transitions)
        steps_.emplace_back(transition.fromState, transition.toState);
}

double SteadyStateVelocity::velocity(std::span<const double> constants,
                                     std::span<const double> concentrations) const {
    const auto n = static_cast<std::size_t>(stateCount_);
    RateMatrix rates(n, std::vector<long double>(n, 0.0L));
    auto inRange = [&](std::int32_t state) { return state >= 1 && state <= stateCount_; };
    for (std::size_t position = 0; position < steps_.size(); ++position) {
        const auto [from, to] = steps_[position];
        // States count from 1 and matrix rows from 0. Without the range test the from - 1 and to -
        // 1 below could index outside the matrix.
        if (from == to || !inRange(from) || !inRange(to))
            continue;
        const RateVariables::Line& line = variables_.lines[position];
        long double rate = constants[line.constant];
        for (const SpeciesPower& factor : line.concentrations)
            rate *= std::pow(static_cast<long double>(concentrations[factor.species]),
                             static_cast<long double>(factor.power));
        // Added, not assigned, so that parallel lines between the same two states sum up.
        rates[static_cast<std::size_t>(from - 1)][static_cast<std::size_t>(to - 1)] += rate;
    }
    const SteadyState steady = steadyState(rates);
    if (steady.fractions.empty())
        return std::numeric_limits<double>::quiet_NaN();
    long double flux = 0;
    for (const SelectedStep& step : selection_.steps) {
        const auto f = static_cast<std::size_t>(step.from - 1);
        const auto t = static_cast<std::size_t>(step.to - 1);
        // With a forward rate of 4 from a fraction of 0.5 and a backward rate of 1 from 0.25, a
        // step of weight 1 adds 4 * 0.5 - 1 * 0.25 = 1.75. The step's states index directly, so
        // they must lie in 1 to stateCount_.
        flux +=
            step.weight * (rates[f][t] * steady.fractions[f] - rates[t][f] * steady.fractions[t]);
    }
    for (const SelectedLine& selected : selection_.lines) {
        const auto [from, to] = steps_[selected.line];
        if (!inRange(from) || !inRange(to))
            continue;
        const RateVariables::Line& line = variables_.lines[selected.line];
        // The line's own rate is worked out again because the matrix holds only sums: of two
        // parallel lines with rates 2 and 3 it knows just 5. No backward flux is subtracted here.
        long double rate = constants[line.constant];
        for (const SpeciesPower& factor : line.concentrations)
            rate *= std::pow(static_cast<long double>(concentrations[factor.species]),
                             static_cast<long double>(factor.power));
        flux += selected.weight * rate * steady.fractions[static_cast<std::size_t>(from - 1)];
    }
    return static_cast<double>(flux);
}

} // namespace lorimel
