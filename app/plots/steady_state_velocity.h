#pragma once

#include "velocity_function.h"

#include "model/transition.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace lorimel {

class MechanismGraph;

// A rate field or a step that the velocity cannot be computed from; what() says why (and on
// which line).
class VelocityInputError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The steps whose net flux is the velocity: "F:T", or several joined by commas ("5:1,6:1",
// for a product released by two branches), each between two different states 1..n that some
// line joins. Raises VelocityInputError otherwise.
std::vector<std::pair<std::int32_t, std::int32_t>> parseVelocitySteps(std::string_view text,
                                                                      const MechanismGraph& graph);

// The velocity from the numerical steady state of the rate matrix: each rate field `k1*A*B` is
// its rate constant times the concentrations it names (a field without '*' is a rate constant
// alone); v is the net flux k_FT p_F - k_TF p_T summed over the chosen steps, parallel lines
// added. Exact to the accuracy of the steady state (long double, without subtractions).
class SteadyStateVelocity : public VelocityFunction {
public:
    // Raises VelocityInputError for a rate field with an empty factor (`k1**A`, `*A`, `k1*`).
    SteadyStateVelocity(const MechanismGraph& graph, const TransitionList& transitions,
                        std::vector<std::pair<std::int32_t, std::int32_t>> steps);

    const std::vector<std::string>& constantNames() const override { return constants_; }
    const std::vector<std::string>& speciesNames() const override { return species_; }
    double velocity(std::span<const double> constants,
                    std::span<const double> concentrations) const override;

private:
    struct Line {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::size_t constant = 0;
        std::vector<std::size_t> species; // a species that is named twice stands twice
    };
    std::int32_t stateCount_;
    std::vector<Line> lines_;
    std::vector<std::string> constants_;
    std::vector<std::string> species_;
    std::vector<std::pair<std::int32_t, std::int32_t>> steps_;
};

} // namespace lorimel
