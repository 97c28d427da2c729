#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// The forward constant of a fast step given by its dissociation constant (`fast K_S` becomes
// the lines `1 2 1*S` and `2 1 K_S`): where the rate law takes the line at equilibrium it
// stands for the number 1, so that the step's ratio is S / K_S.
inline constexpr std::string_view unitConstant = "1";

// How much of a ligand one forward turn of a step forms (positive) or consumes (negative).
struct LigandChange {
    std::string name;
    std::int32_t change = 0;

    friend bool operator==(const LigandChange&, const LigandChange&) = default;
};

// A step as a reaction or SBML file writes it, which the numbered lines it becomes do not keep:
// two steps may join the same two forms, and a one-way step's products are on no line. The rate
// law of a species follows the steps, so that it stays the step's own net rate.
struct ReactionStep {
    std::size_t forwardLine = 0;            // its forward transition: a 0-based numbered line
    std::optional<std::size_t> reverseLine; // its reverse transition; none for a one-way step
    // Each ligand whose amount the forward step changes, in order of first appearance in the
    // step; a ligand on both sides as often (an activator) changes nothing and is not listed.
    std::vector<LigandChange> ligands;
    // A fast step, at equilibrium where the rate law takes it: its lines are fast. One given by
    // its dissociation constant has 1 as its forward constant and the constant as its reverse.
    bool fast = false;

    friend bool operator==(const ReactionStep&, const ReactionStep&) = default;
};

} // namespace lorimel
