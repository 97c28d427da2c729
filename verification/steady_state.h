#pragma once

#include "model/mechanism_graph.h"
#include "model/transition.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lorimel {

// Rates between states 1..n: entry [i-1][j-1] is the total rate from state i to state j (i != j);
// the diagonal is not used.
using RateMatrix = std::vector<std::vector<long double>>;

// The rate matrix of a mechanism: each direction of the graph gets the sum of the values of the
// rate-constant names of its transitions (as the script writes them, up to a NUL byte), in file
// order. Transitions from a state to itself take no part.
RateMatrix rateMatrix(const MechanismGraph& graph, const TransitionList& transitions,
                      const std::map<std::string, long double, std::less<>>& valueOfName);

struct SteadyState {
    // The closed classes: sets of states that reach each other and that nothing leaves, each
    // in ascending order, ordered by their first state.
    std::vector<std::vector<std::int32_t>> closedClasses;
    // The fraction of every state, when there is exactly one closed class; empty otherwise.
    // States outside the closed class have 0.
    std::vector<long double> fractions;
};

// The steady state of the Markov chain with these rates: the probability vector p with p Q = 0
// for the generator Q, computed within the closed class by the Grassmann-Taksar-Heyman
// reduction, which has no subtractions and so keeps its relative accuracy.
SteadyState steadyState(const RateMatrix& rates);

} // namespace lorimel
