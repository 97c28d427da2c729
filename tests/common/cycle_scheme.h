// A mechanism of examples/cycles/ read for the cycle tests, and its rates at random values
// computed apart from the cycles' code.
#pragma once

#include "tests/common/numbered_transitions.h"

#include "model/mechanism_graph.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace lorimel::testing {

struct CycleScheme {
    TransitionList transitions;
    MechanismGraph graph;
    RateVariables variables;
};

inline CycleScheme readCycleScheme(const std::string& name) {
    std::ifstream in(LORIMEL_SOURCE_DIR "/examples/cycles/" + name + ".txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CycleScheme scheme;
    scheme.transitions = numberedTransitions(splitMechanismLines(text));
    std::int32_t states = 0;
    for (const Transition& transition : scheme.transitions)
        states = std::max({states, transition.fromState, transition.toState});
    scheme.graph = MechanismGraph(scheme.transitions, states);
    scheme.variables = readRateVariables(scheme.transitions);
    return scheme;
}

// Values of a scheme's rate constants and species, by index into its RateVariables.
struct SchemeValues {
    std::vector<double> constants;
    std::vector<double> concentrations;
};

// Each value from 0.05 to 20, spread evenly on a log scale.
inline SchemeValues randomValues(const RateVariables& variables, std::mt19937_64& random) {
    std::uniform_real_distribution<double> exponent(std::log(0.05), std::log(20.0));
    SchemeValues values;
    for (std::size_t i = 0; i < variables.constants.size(); ++i)
        values.constants.push_back(std::exp(exponent(random)));
    for (std::size_t i = 0; i < variables.species.size(); ++i)
        values.concentrations.push_back(std::exp(exponent(random)));
    return values;
}

// The rate of a line from its own field, read again here: the constant times its species.
inline long double lineRate(const Transition& transition, const RateVariables& variables,
                            const SchemeValues& values) {
    const RateField field = parseRateField(transition.rateName, 1);
    auto indexOf = [](const std::vector<std::string>& names, std::string_view name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) -
                                        names.begin());
    };
    long double rate = values.constants[indexOf(variables.constants, field.constant)];
    for (std::string_view species : field.species)
        rate *= values.concentrations[indexOf(variables.species, species)];
    return rate;
}

} // namespace lorimel::testing
