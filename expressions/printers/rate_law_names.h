#pragma once

#include "rate_law/rate_law.h"

#include "model/reaction_step.h"
#include "model/transition.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lorimel {

// The names a printed rate law gives its variables, chosen so that no two can clash:
// - a rate constant or species keeps its own name when that is an identifier that is neither
//   K, C, v, N nor D, does not begin with N_ or D_, and is not both a rate constant and a
//   species; otherwise it has no variable and is written as its K(i) or C(j);
// - the coefficients are N_... and D_... (which no kept name can be): D_1 for the constant term,
//   then one part per species of the monomial, its name followed by its power above 1
//   (D_P2_Q is P^2*Q). That reads back uniquely when every species name is letters and digits
//   starting with a letter and not ending in a digit; otherwise the parts are C<j> with p<power>
//   (D_C1p2_C4). When a name would pass 63 characters, the sum's names are numbered in canonical
//   order instead (D_m1, D_m2, ...).
struct RateLawNames {
    // By canonical number; nothing where the value is written as K(i) or C(j).
    std::vector<std::optional<std::string>> constants;
    std::vector<std::optional<std::string>> species;
    std::vector<std::string> numerator;   // by coefficient
    std::vector<std::string> denominator; // by coefficient
};

RateLawNames rateLawNames(const RateLaw& law);

// What a file that keeps its steps says beyond its numbered lines, for the printed comments:
// the forms' names and the steps. Empty for a numbered file.
struct NamedMechanism {
    std::span<const std::string> stateNames; // by state - 1
    std::span<const ReactionStep> steps;
    std::span<const Transition> transitions; // the numbered lines the steps index
};

// The steps a species selection of a file with steps comes to, for the printed comments: "the
// net rate of step 2 (EA + B <=> EAB)" or "the net rates of step 1 (...) - 2 x step 3 (...)",
// each step numbered in the file's order, weighted by the species' change in it, and written as
// a reaction between its forms where `named` names them. Empty for a selection of link fluxes.
std::string formingStepsText(const StepSelection& selection, const NamedMechanism& named);

} // namespace lorimel
