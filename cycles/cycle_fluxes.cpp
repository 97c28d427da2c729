/*
 * Computes the numbers of given cycles from the link rates: the product of rates each way, the
 * force as the logarithm of their ratio and, for the full evaluation, the steady-state fractions
 * and fluxes. The tree sums come first, because their total normalizes the fractions and the cycle
 * fluxes, and the link fluxes are then taken from the fractions.
 */
#include "cycle_fluxes.h"

#include "flux_diagrams.h"

#include <cmath>
#include <limits>

namespace lorimel {

namespace {

// The test for both products being 0 must come first, or the next one would report +inf for a
// cycle that neither way closes. Products 8 and 2 give ln 4, about 1.386.
long double forceOf(long double piPlus, long double piMinus) {
    if (piPlus == 0 && piMinus == 0)
        return std::numeric_limits<long double>::quiet_NaN();
    if (piMinus == 0)
        return std::numeric_limits<long double>::infinity();
    if (piPlus == 0)
        return -std::numeric_limits<long double>::infinity();
    return std::log(piPlus / piMinus);
}

// Both products start at 1, the neutral factor. The rate of leaving `from` goes into the +
// product, that of leaving `to` over the same link into the - product.
CycleValues productsOf(const MechanismGraph& graph, const LinkRates& rates, const Cycle& cycle) {
    CycleValues values;
    values.piPlus = 1;
    values.piMinus = 1;
    for (std::size_t i = 0; i < cycle.states.size(); ++i) {
        const GraphLink& link = graph.links()[cycle.links[i]];
        const std::int32_t from = cycle.states[i];
        const std::int32_t to = cycle.states[(i + 1) % cycle.states.size()];
        values.piPlus *= rates.from(link, cycle.links[i], from);
        values.piMinus *= rates.from(link, cycle.links[i], to);
    }
    values.force = forceOf(values.piPlus, values.piMinus);
    return values;
}

} // namespace

std::vector<CycleValues> cycleForces(const MechanismGraph& graph, const LinkRates& rates,
                                     const std::vector<Cycle>& cycles) {
    std::vector<CycleValues> values;
    for (const Cycle& cycle : cycles)
        values.push_back(productsOf(graph, rates, cycle));
    return values;
}

CycleFluxes evaluateCycles(const MechanismGraph& graph, const LinkRates& rates,
                           const std::vector<Cycle>& cycles) {
    CycleFluxes result;
    const std::vector<long double> sums = stateTreeSums(graph, rates);
    for (long double sum : sums)
        result.denominator += sum;
    // Dividing by 0 gives nan or inf; nan says that no single steady state exists.
    const long double perEnzyme = result.denominator == 0
                                      ? std::numeric_limits<long double>::quiet_NaN()
                                      : 1 / result.denominator;
    // Sums 1 and 3 give D = 4 and fractions 0.25 and 0.75.
    for (long double sum : sums)
        result.fractions.push_back(sum * perEnzyme);

    const std::vector<GraphLink>& links = graph.links();
    for (std::size_t position = 0; position < links.size(); ++position) {
        // States count from 1, the fractions from 0.
        const auto lower = static_cast<std::size_t>(links[position].lowerState - 1);
        const auto upper = static_cast<std::size_t>(links[position].upperState - 1);
        result.linkFluxes.push_back(result.fractions[lower] * rates.up[position] -
                                    result.fractions[upper] * rates.down[position]);
    }

    for (const Cycle& cycle : cycles) {
        CycleValues values = productsOf(graph, rates, cycle);
        values.diagrams = fluxDiagramSum(graph, rates, cycle);
        values.fluxPlus = values.piPlus * values.diagrams * perEnzyme;
        values.fluxMinus = values.piMinus * values.diagrams * perEnzyme;
        values.netFlux = (values.piPlus - values.piMinus) * values.diagrams * perEnzyme;
        result.cycles.push_back(values);
    }
    return result;
}

// The nan test is needed because a comparison with nan is false; an infinite force fails both
// tests.
bool isBalanced(long double force) {
    return std::isnan(force) || std::fabs(force) <= 1e-12L;
}

} // namespace lorimel
