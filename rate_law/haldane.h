#pragma once

// The Haldane relation of a rate law: the ratio of products to substrates at equilibrium.

#include "polynomial.h"

#include <vector>

namespace lorimel {

// Why a rate law has no Haldane relation.
enum class HaldaneOutcome {
    Relation,     // forward and reverse below hold it
    OneWay,       // the numerator has no reverse (or no forward) part: a step is one way
    SeveralTerms, // the parts are not one concentration term each up to a common factor
    TooLarge,     // the numerator is too large to reduce
};

// At equilibrium products / substrates = forward / reverse, from the numerator
// forward * substrates - reverse * products (up to a common factor).
struct HaldaneRelation {
    HaldaneOutcome outcome = HaldaneOutcome::OneWay;
    std::vector<VariablePower> substrates; // species monomials
    std::vector<VariablePower> products;
    Polynomial forward; // in the rate constants
    Polynomial reverse;
};

} // namespace lorimel
