#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// The steady-state velocity of a mechanism per unit of total enzyme as a function of its rate
// constants and the concentrations of its species: what the plots draw, whichever way it is
// computed.
class VelocityFunction {
public:
    virtual ~VelocityFunction() = default;

    // The rate-constant names and the species, each in order of first appearance in the file.
    virtual const std::vector<std::string>& constantNames() const = 0;
    virtual const std::vector<std::string>& speciesNames() const = 0;
    // What the names of constantNames() are, as a message names one of them.
    virtual std::string_view constantKind() const { return "rate constant"; }

    // v for values in the orders above; NaN where the mechanism has no unique steady state.
    virtual double velocity(std::span<const double> constants,
                            std::span<const double> concentrations) const = 0;
};

} // namespace lorimel
