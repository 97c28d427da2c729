/*
 * Works out which species a mechanism releases and picks from them the selection that a plot opens
 * on. The products come from the ligand changes of the steps when there are any, and otherwise
 * from the order and direction of the transition lines. The default selection tries these products
 * in turn against selectSteps and falls back to the first transition. Nothing is kept between
 * calls.
 */
#include "plot_defaults.h"

#include "model/mechanism_graph.h"
#include "rate_law/step_selection.h"

#include <algorithm>
#include <map>
#include <utility>

namespace lorimel {

namespace {

// The sign of each change puts a species in `formed` or `consumed`, once per list, and a name that
// stands in both is dropped at the end: a P that one step forms and another consumes is no
// product. A change of 0 counts as consumed. Erasing keeps the order of the remaining names.
std::vector<std::string> productsOfSteps(std::span<const ReactionStep> steps) {
    std::vector<std::string> formed;
    std::vector<std::string> consumed;
    for (const ReactionStep& step : steps) {
        for (const LigandChange& ligand : step.ligands) {
            std::vector<std::string>& list = ligand.change > 0 ? formed : consumed;
            if (std::find(list.begin(), list.end(), ligand.name) == list.end())
                list.push_back(ligand.name);
        }
    }
    std::erase_if(formed, [&](const std::string& name) {
        return std::find(consumed.begin(), consumed.end(), name) != consumed.end();
    });
    return formed;
}

} // namespace

std::vector<std::string> productSpecies(const TransitionList& transitions,
                                        const RateVariables& variables,
                                        std::span<const ReactionStep> steps) {
    if (!steps.empty())
        return productsOfSteps(steps);
    // The direction in which the file first lists each pair of states, as (from, to).
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> firstFrom;
    // Per species: whether some line carries it, and whether some forward line does.
    std::vector<bool> carried(variables.species.size(), false);
    std::vector<bool> forward(variables.species.size(), false);
    const std::size_t lines = std::min(transitions.size(), variables.lines.size());
    for (std::size_t i = 0; i < lines; ++i) {
        const Transition& t = transitions[i];
        // A line from a state to itself has no direction to compare, so it marks no species.
        if (t.fromState == t.toState)
            continue;
        const auto pair = std::minmax(t.fromState, t.toState);
        const std::int32_t from = firstFrom.try_emplace(pair, t.fromState).first->second;
        for (const SpeciesPower& power : variables.lines[i].concentrations) {
            carried[power.species] = true;
            if (from == t.fromState)
                forward[power.species] = true;
        }
    }
    std::vector<std::string> products;
    for (std::size_t j = 0; j < variables.species.size(); ++j)
        if (carried[j] && !forward[j])
            products.push_back(variables.species[j]);
    return products;
}

std::string defaultPlottedSelection(const MechanismGraph& graph, const TransitionList& transitions,
                                    const RateVariables& variables,
                                    std::span<const ReactionStep> steps) {
    for (const std::string& product : productSpecies(transitions, variables, steps)) {
        try {
            // Called only to see whether it throws; the steps it selects are dropped. An exception
            // other than StepSelectionError passes on to the caller.
            selectSteps(product, graph, transitions, variables, steps);
            return product;
        } catch (const StepSelectionError&) {
            // Carried on some of a step's parallel lines only: the next product, if any.
        }
    }
    // front() below needs at least one line.
    if (transitions.empty())
        return {};
    return std::to_string(transitions.front().fromState) + ":" +
           std::to_string(transitions.front().toState);
}

} // namespace lorimel
