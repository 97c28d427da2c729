/*
 * Turns a numbered transition list into two square tables of equal size, one of link numbers and
 * one of rate names. The highest state number sets the side, so memory grows with its square
 * however few transitions there are, and the budget is checked before the tables are made.
 */
#include "matrices.h"

#include "memory_budget.h"

#include <algorithm>

namespace lorimel {

std::int32_t stateCount(const TransitionList& transitions) {
    std::int32_t n = 0;
    for (const Transition& transition : transitions)
        n = std::max({n, transition.fromState, transition.toState});
    return n;
}

MechanismMatrices buildMatrices(const TransitionList& transitions) {
    const std::int32_t n = stateCount(transitions);
    // Each cell costs a link number and a name here, and about as much again in the panel texts
    // that show the matrices.
    constexpr long double bytesPerCell = 2.0L * (sizeof(std::int32_t) + sizeof(std::string));
    // Multiplied as long double, since n * n in 32 bits would overflow from n = 46341 on.
    checkMemoryBudget(static_cast<long double>(n) * n, bytesPerCell,
                      "the highest state number makes the link and kinetic matrices too large "
                      "for this machine's memory");

    const auto side = static_cast<std::size_t>(n);
    MechanismMatrices matrices{LinkMatrix(side, std::vector<std::int32_t>(side, 0)),
                               KineticMatrix(side, std::vector<std::string>(side))};
    for (const Transition& transition : transitions) {
        // A state below 1 would wrap to a huge index in the casts below; the upper end needs no
        // test because n is the maximum.
        if (transition.fromState < 1 || transition.toState < 1)
            continue;
        const auto row = static_cast<std::size_t>(transition.fromState - 1);
        const auto column = static_cast<std::size_t>(transition.toState - 1);
        matrices.linkMatrix[row][column] = transition.link;
        matrices.kineticMatrix[row][column] = transition.rateName;
    }
    return matrices;
}

} // namespace lorimel
