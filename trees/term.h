#pragma once

#include <string_view>
#include <vector>

namespace lorimel {

// The factors of one product: for each link of a tree, the rate constant of the direction that
// leads toward the state. A direction listed on several lines is one factor, the sum of its
// names, "(a+b)". The texts are owned by the MechanismGraph the Term was made from.
using Term = std::vector<std::string_view>;

// One entry per state 1..n: the Terms of that state, in tree order.
using StateTerms = std::vector<std::vector<Term>>;

} // namespace lorimel
