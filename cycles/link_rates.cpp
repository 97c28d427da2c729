/*
 * Evaluates both directions of each link numerically, adding up the lines' products of constant
 * and concentration powers.
 */
#include "link_rates.h"

#include <cmath>

namespace lorimel {

LinkRates linkRates(const MechanismGraph& graph, const RateVariables& variables,
                    std::span<const double> constants, std::span<const double> concentrations) {
    const std::vector<GraphLink>& links = graph.links();
    LinkRates rates{std::vector<long double>(links.size(), 0.0L),
                    std::vector<long double>(links.size(), 0.0L)};
    for (std::size_t position = 0; position < links.size(); ++position) {
        for (const GraphDirection& direction : links[position].directions) {
            long double sum = 0;
            for (std::size_t line : direction.transitions) {
                const RateVariables::Line& fields = variables.lines[line];
                // Indexed by constant, not by line, so lines that share a name read one value.
                // Starting in long double keeps the products and their sum in that precision:
                // constant 2 with a concentration of 3 to the power 2 gives 18.
                long double rate = constants[fields.constant];
                for (const SpeciesPower& factor : fields.concentrations)
                    rate *= std::pow(static_cast<long double>(concentrations[factor.species]),
                                     static_cast<long double>(factor.power));
                sum += rate;
            }
            const bool up = direction.step.from == links[position].lowerState;
            (up ? rates.up : rates.down)[position] = sum;
        }
    }
    return rates;
}

} // namespace lorimel
