#pragma once

#include "transition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lorimel {

// n rows of n link numbers; entry [i-1][j-1] belongs to the transition from state i to state j,
// 0 where there is none.
using LinkMatrix = std::vector<std::vector<std::int32_t>>;

// n rows of n rate-constant names, indexed like the LinkMatrix; empty where there is none.
using KineticMatrix = std::vector<std::vector<std::string>>;

struct MechanismMatrices {
    LinkMatrix linkMatrix;
    KineticMatrix kineticMatrix;
};

// The number of states: the highest state number of the list, 0 when none is 1 or more.
std::int32_t stateCount(const TransitionList& transitions);

// Lays the numbered transitions out by from-state (row) and to-state (column); a later line of
// the same direction overwrites an earlier one, and a transition with a state below 1 has no
// entry. Raises std::bad_alloc (MemoryBudgetExceeded) before allocating matrices that would not
// fit the memory budget.
MechanismMatrices buildMatrices(const TransitionList& transitions);

} // namespace lorimel
