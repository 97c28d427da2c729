#pragma once

#include "cycle.h"
#include "link_rates.h"

#include "model/mechanism_graph.h"

#include <vector>

namespace lorimel {

// A cycle's numbers at given rates, by Hill's method, per unit of total enzyme.
struct CycleValues {
    long double piPlus = 0;    // the product of the rates of the + direction
    long double piMinus = 0;   // of the - direction
    long double force = 0;     // ln(piPlus / piMinus): +inf or -inf where one is 0, nan where both
    long double diagrams = 0;  // the sum over its flux diagrams (fluxDiagramSum)
    long double fluxPlus = 0;  // piPlus * diagrams / D
    long double fluxMinus = 0; // piMinus * diagrams / D
    long double netFlux = 0;   // (piPlus - piMinus) * diagrams / D
};

// The steady state at given rates and the fluxes of a list of cycles.
struct CycleFluxes {
    std::vector<CycleValues> cycles; // in the order given
    // D: the sum over every state of its in-tree sum. The fractions and fluxes are nan where it
    // is 0 (a graph in pieces or with no way into some state from another).
    long double denominator = 0;
    std::vector<long double> fractions; // of each state, by state - 1
    // Of each link, by position in MechanismGraph::links(): p_lower k_up - p_upper k_down, the net
    // flux from its lower to its upper state. On every link it is the sum of the net fluxes of
    // all the cycles through it, each with the sign of the way its + direction takes the link.
    std::vector<long double> linkFluxes;
};

// Evaluates `cycles` of `graph` (in canonical order, with their links) at `rates`. D takes one
// in-tree sum per state, each of cubic time in the states.
CycleFluxes evaluateCycles(const MechanismGraph& graph, const LinkRates& rates,
                           const std::vector<Cycle>& cycles);

// The products and forces of `cycles` alone (the other fields stay 0), in time linear in their
// lengths: what a check of detailed balance needs.
std::vector<CycleValues> cycleForces(const MechanismGraph& graph, const LinkRates& rates,
                                     const std::vector<Cycle>& cycles);

// Whether a cycle's force counts as vanishing: |force| <= 1e-12 (the rounding of products of
// rates that obey detailed balance stays far below it). A cycle that neither direction closes
// (nan: both products 0) is balanced too; one closed one way only (inf) is not.
bool isBalanced(long double force);

} // namespace lorimel
