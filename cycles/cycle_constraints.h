#pragma once

#include "cycle.h"

#include "model/mechanism_graph.h"
#include "model/rate_field.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimel {

// One rate constant written in terms of the others so that a cycle obeys detailed balance.
struct CycleConstraint {
    std::size_t cycle = 0; // index into the independent cycles given
    std::string constant;  // its name
    // Its value in Python syntax: a product of powers of the free constants (and of the sums of
    // parallel lines), each spelled as ConstraintSpelling says.
    std::string valueOf;
};

// How the values spell each rate constant and species, by index into RateVariables.
struct ConstraintSpelling {
    std::vector<std::string> constants;
    std::vector<std::string> species;
};

// Constraints that cannot be made; what() says why. `choice` tells whether the caller's choice
// of constants is at fault (a named constant off its cycle, one two cycles want) or the
// mechanism (a cycle that a one-way step leaves with no product one way).
class ConstraintError : public std::invalid_argument {
public:
    ConstraintError(const std::string& reason, bool choice)
        : std::invalid_argument(reason), choice_(choice) {}
    bool choice() const { return choice_; }

private:
    bool choice_;
};

// For each cycle of `independent` (from independentCycles), one rate constant such that, with
// the values the constraints give, Pi+ = Pi- on every cycle, the products taken of the rate
// constants alone (concentrations are the driving forces). `named` holds, by cycle, the
// constant to solve for, or an empty name where the cycle takes the last-listed constant of its
// own (by first line) that keeps the conditions solvable. The conditions are solved together,
// as linear equations in the logarithms of the constants, so that each value stands in the
// free constants alone and no chosen constant appears in any. Raises ConstraintError for a
// named constant that is no rate constant, is not on its cycle (or only within a sum of
// parallel lines, or as often each way), is named for two cycles or leaves the conditions
// unsolvable, for more names than cycles, and for a cycle with no line one way.
std::vector<CycleConstraint> balanceConstraints(const MechanismGraph& graph,
                                                const RateVariables& variables,
                                                const std::vector<Cycle>& independent,
                                                const std::vector<std::string>& named,
                                                const ConstraintSpelling& spelling);

} // namespace lorimel
