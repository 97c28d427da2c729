/*
 * Computes a reaction velocity as the net flux through chosen steps at the steady state of a rate
 * matrix. parseVelocitySteps turns text into checked pairs of states. The constructor resolves
 * each transition's rate field into indices into two name lists, so that velocity() works on
 * numbers alone. States count from 1 in the text, the transitions and the steps, but from 0 in the
 * matrix.
 */
#include "steady_state_velocity.h"

#include "expressions/verification/steady_state.h"
#include "model/mechanism_graph.h"
#include "model/text_bytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lorimel {

namespace {

// Adds a name only when it is new, so each list keeps the order of first appearance. The fields
// k1*A, k2 and k3*A give the constants k1, k2, k3 and one species A, which both lines refer to by
// index 0.
std::size_t indexOf(std::vector<std::string>& names, std::string_view name) {
    const auto known = std::find(names.begin(), names.end(), name);
    if (known != names.end())
        return static_cast<std::size_t>(known - names.begin());
    names.emplace_back(name);
    return names.size() - 1;
}

std::int32_t stateNumber(std::string_view text, std::string_view step) {
    std::int32_t state = 0;
    // from_chars stops at the first character that is not part of the number, so comparing `end`
    // with the end of the text rejects "5x" and "5 ". A number too large for 32 bits sets `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), state);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw VelocityInputError("the step \"" + std::string(step) +
                                 "\" is not FROM:TO with two state numbers");
    return state;
}

} // namespace

std::vector<std::pair<std::int32_t, std::int32_t>> parseVelocitySteps(std::string_view text,
                                                                      const MechanismGraph& graph) {
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    std::size_t start = 0;
    // The bound is <= so that an empty last piece is still looked at: "5:1," has length 4 and
    // leaves start at 4, and that empty step is refused for its missing colon. After "5:1,6:1"
    // start is 8, past the length 7, and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view step = text.substr(start, comma - start);
        const std::size_t colon = step.find(':');
        if (colon == std::string_view::npos)
            throw VelocityInputError("the step \"" + std::string(step) +
                                     "\" is not FROM:TO with two state numbers");
        const std::int32_t from = stateNumber(step.substr(0, colon), step);
        const std::int32_t to = stateNumber(step.substr(colon + 1), step);
        if (from < 1 || to < 1 || from > graph.stateCount() || to > graph.stateCount())
            throw VelocityInputError("the step \"" + std::string(step) +
                                     "\" names a state the mechanism does not have (it has 1 to " +
                                     std::to_string(graph.stateCount()) + ")");
        // One direction is enough, because a direction that no line gives has rate 0 in the
        // matrix.
        if (!graph.direction(from, to) && !graph.direction(to, from))
            throw VelocityInputError("no line of the file joins the states of the step \"" +
                                     std::string(step) + "\"");
        steps.emplace_back(from, to);
        start = comma + 1;
    }
    return steps;
}

SteadyStateVelocity::SteadyStateVelocity(const MechanismGraph& graph,
                                         const TransitionList& transitions,
                                         std::vector<std::pair<std::int32_t, std::int32_t>> steps)
    : stateCount_(graph.stateCount()), steps_(std::move(steps)) {
    for (std::size_t position = 0; position < transitions.size(); ++position) {
        const Transition& transition = transitions[position];
        const std::string_view field = untilNul(transition.rateName);
        // The state numbers are stored unchecked; velocity() skips the lines it cannot place. Such
        // a line still adds its names to the lists, so values must be supplied for them too.
        Line line{transition.fromState, transition.toState, 0, {}};
        std::size_t start = 0;
        bool first = true;
        // The first factor is the rate constant and each later one a species. k1*A*A stores the
        // index of A twice, and velocity() then multiplies by the concentration squared.
        while (start <= field.size()) {
            const std::size_t star = std::min(field.find('*', start), field.size());
            const std::string_view factor = field.substr(start, star - start);
            if (factor.empty())
                throw VelocityInputError("line " + std::to_string(position + 1) +
                                         ": the rate field \"" + std::string(field) +
                                         "\" has an empty factor");
            if (first)
                line.constant = indexOf(constants_, factor);
            else
                line.species.push_back(indexOf(species_, factor));
            first = false;
            start = star + 1;
        }
        lines_.push_back(std::move(line));
    }
}

double SteadyStateVelocity::velocity(std::span<const double> constants,
                                     std::span<const double> concentrations) const {
    // Both spans must hold a value for each name of constantNames() and speciesNames(), in that
    // order, since the stored indices go straight into them.
    const auto n = static_cast<std::size_t>(stateCount_);
    RateMatrix rates(n, std::vector<long double>(n, 0.0L));
    auto inRange = [&](std::int32_t state) { return state >= 1 && state <= stateCount_; };
    for (const Line& line : lines_) {
        // A line from a state to itself carries nothing between states, and a number outside 1..n
        // would index outside the matrix.
        if (line.from == line.to || !inRange(line.from) || !inRange(line.to))
            continue;
        long double rate = constants[line.constant];
        for (std::size_t species : line.species)
            rate *= concentrations[species];
        // Parallel lines add up: two lines from 1 to 2 with rates 2 and 3 give 5.
        rates[static_cast<std::size_t>(line.from - 1)][static_cast<std::size_t>(line.to - 1)] +=
            rate;
    }
    const SteadyState steady = steadyState(rates);
    // Without fractions there is no flux to take; NaN keeps this apart from a true velocity of 0.
    if (steady.fractions.empty())
        return std::numeric_limits<double>::quiet_NaN();
    long double flux = 0;
    for (const auto& [from, to] : steps_) {
        const auto f = static_cast<std::size_t>(from - 1);
        const auto t = static_cast<std::size_t>(to - 1);
        // With rates 3 forward and 1 back and fractions 0.25 and 0.5, the step adds 0.75 - 0.5 =
        // 0.25. Naming the step the other way round flips the sign.
        flux += rates[f][t] * steady.fractions[f] - rates[t][f] * steady.fractions[t];
    }
    return static_cast<double>(flux);
}

} // namespace lorimel
