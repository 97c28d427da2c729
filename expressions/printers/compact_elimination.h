#pragma once

#include "expression_model.h"
#include "model/rate_field.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lorimel {

// The most operands of a sum or product in one statement, within what every language's parser
// takes (Python's compiler refuses a sum of some 3,000); longer ones go on in the next
// statement.
inline constexpr std::size_t operandsPerStatement = 1000;

// What eliminateStates wrote.
struct CompactCounts {
    std::size_t statements = 0;
    std::size_t updates = 0; // working rates changed by the elimination of a state
};

// Hands `emit`, in order, the statements of a script that computes the numerators E (the
// directed tree sums of every state), their sum D and the fractions F of the mechanism, with
// additions, multiplications and divisions only, so that in floating point every value keeps
// full relative accuracy.
//
// The states are eliminated one at a time: the exit sum s of a state is the sum of its working
// rates to the states that remain, and every path i -> k -> j through it becomes the working
// rate q(i,j) + q(i,k) q(k,j) / s. The numerator of the last state is the product of the exit
// sums; each eliminated state comes back by back-substitution, E(k) = sum_i E(i) q(i,k) / s(k),
// in the reverse order. States outside the mechanism's single closed class (those that cannot
// reach it, and those nothing reaches) are eliminated first and have the numerator 0; with no
// single closed class every numerator is 0. No exit sum is ever zero, since each eliminated
// state still reaches the closed class. States are chosen by the fewest paths through them, so
// a dense mechanism of n states takes at most about n^3/3 updates, a sparse one far fewer.
//
// The rate of a transition is the rate constant of the last line that names it, as the
// expanded script's `name = K(i)` lines give it; parallel transitions add. With `rates` (the
// fields read as constants times concentrations) it is instead the constant's K, from its first
// line, times the line's concentrations C(j).
CompactCounts eliminateStates(const TransitionList& transitions, std::int32_t stateCount,
                              const std::function<void(const Assignment&)>& emit,
                              const RateVariables* rates = nullptr);

} // namespace lorimel
