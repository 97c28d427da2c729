#pragma once

#include "cycles/cycle_fluxes.h"
#include "cycles/link_rates.h"
#include "model/mechanism_graph.h"
#include "model/reaction_step.h"
#include "model/transition.h"
#include "plots/plot_values.h"

#include <QString>

#include <span>

namespace lorimel {

// The rates of every link at the values the Plots page starts from: a rate constant or species
// that `values` names has its value there, every other rate constant and substrate 1, every
// other product (productSpecies, by the file's `steps`) 0. Raises InvalidRateField for a rate
// field with an empty factor.
LinkRates startingLinkRates(const MechanismGraph& graph, const TransitionList& transitions,
                            std::span<const ReactionStep> steps, const PlotValues& values);

// The line under the Cycles list for the first cycle of `fluxes`: "Π+ = ..., Π- = ..., χ = ...,
// J+ = ..., J- = ..., J = ...", each number to 6 significant digits. Where both products are 0
// χ has no value, and where D is 0 the fluxes have none; the line says so in their place.
QString cycleFluxLine(const CycleFluxes& fluxes);

} // namespace lorimel
