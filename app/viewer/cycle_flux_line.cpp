/*
 * Works out the link rates at a set of starting values and formats a cycle's products, force and
 * fluxes as one line. startingLinkRates fills one list of values for the constants and one for the
 * species, each in the order of the names read from the rate fields, because linkRates gets the
 * values without names.
 */
#include "cycle_flux_line.h"

#include "model/rate_field.h"
#include "plots/plot_defaults.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lorimel {

namespace {

QString number(long double value) {
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    return QString::number(static_cast<double>(value), 'g', 6);
}

} // namespace

LinkRates startingLinkRates(const MechanismGraph& graph, const TransitionList& transitions,
                            std::span<const ReactionStep> steps, const PlotValues& values) {
    const RateVariables variables = readRateVariables(transitions);
    const std::vector<std::string> products = productSpecies(transitions, variables, steps);
    auto valueOf = [&values](const std::string& name, double otherwise) {
        const auto given = values.find(name);
        return given != values.end() ? given->second : otherwise;
    };
    std::vector<double> constants;
    for (const std::string& name : variables.constants)
        constants.push_back(valueOf(name, 1.0));
    std::vector<double> concentrations;
    for (const std::string& name : variables.species) {
        // A given value wins over the default, for a product too. With substrate A, product P and
        // only A = 5 given, the concentrations are 5 and 0.
        const bool product = std::find(products.begin(), products.end(), name) != products.end();
        concentrations.push_back(valueOf(name, product ? 0.0 : 1.0));
    }
    return linkRates(graph, variables, constants, concentrations);
}

QString cycleFluxLine(const CycleFluxes& fluxes) {
    // Needs at least one cycle, as front() of an empty vector is undefined.
    const CycleValues& cycle = fluxes.cycles.front();
    QString text =
        QStringLiteral("Π+ = %1, Π- = %2, ").arg(number(cycle.piPlus), number(cycle.piMinus));
    // NaN stands for a force without a value; an infinite force goes through number() and shows as
    // ∞.
    text += std::isnan(cycle.force) ? QStringLiteral("χ: none, since Π+ = Π- = 0")
                                    : QStringLiteral("χ = ") + number(cycle.force);
    // Returning here keeps the products and the force in the line and replaces only the three
    // fluxes.
    if (fluxes.denominator == 0)
        return text + QStringLiteral(", J+, J- and J: none, since D = 0 (no single steady state)");
    return text + QStringLiteral(", J+ = %1, J- = %2, J = %3")
                      .arg(number(cycle.fluxPlus), number(cycle.fluxMinus), number(cycle.netFlux));
}

} // namespace lorimel
