#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lorimel::bench {

// Mechanism files of known shape for the benchmarks, every step listed in both directions and
// line i naming its rate constant k<i>.

// Every pair of the n states joined.
std::string completeMechanism(int states);
// Two rows of `rungs` states, each joined to its neighbours in its row and to its partner.
std::string ladderMechanism(int rungs);
// The eight corners of a cube, joined along its edges (random bi-bi binding with three
// substrates).
std::string cubeMechanism();
// Random ter-ter: the free enzyme (state 1), a cube of substrate-binding states and a cube of
// product-release states sharing it, and the central step between the full complexes. With
// `irreversibleRelease` every product leaves one way only.
std::string randomTerTerMechanism(bool irreversibleRelease = false);
// Two rows of `rungs` states, every step one way: along both rows toward the last rung, and down
// each rung from the top row to the bottom one. Only the last bottom state has in-trees.
std::string oneWayLadderMechanism(int rungs);
// A cycle of n states, 1 -> 2 -> ... -> n -> 1, each step one way or both ways.
std::string cycleMechanism(int states, bool bothWays);

// The random ter-ter mechanism with every binding carrying its species (k1*A; P, Q and R on the
// reverse of their release), for the rate law.
std::string randomTerTerRateMechanism();

struct NamedMechanism {
    std::string_view name;
    std::string text;
};

// The mechanisms the benchmarks run on, by name: complete7, complete8, ladder8, ladder10,
// ladder12, cube, terter15, and those with one-way steps: terter15_oneway, oneway_ladder15,
// cycle1000_oneway; and cycle1000 (both ways).
std::vector<NamedMechanism> benchMechanisms();

// The mechanisms with concentrations the rate-law benchmarks run on: orderedbibi-rate,
// terter15-rate.
std::vector<NamedMechanism> rateLawMechanisms();

// Mechanisms with too many trees for any expanded form, for the compact shape: ladder14 (2 x 14
// states, 29 million trees), complete60 and complete100 (every pair of 60 or 100 states joined).
std::vector<NamedMechanism> compactMechanisms();

} // namespace lorimel::bench
