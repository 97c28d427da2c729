#include "step_selection.h"

#include <algorithm>
#include <charconv>

namespace lorimel {

namespace {

bool isStepList(std::string_view text) {
    return text.find(':') != std::string_view::npos;
}

std::int32_t readState(std::string_view field, std::string_view text) {
    std::int32_t value = 0;
    const bool digits = !field.empty() && std::all_of(field.begin(), field.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (!digits || error != std::errc() || end != field.data() + field.size())
        throw StepSelectionError("malformed step \"" + std::string(text) +
                                 "\": write FROM:TO with two state numbers, several as "
                                 "FROM:TO,FROM:TO, or the name of a species");
    return value;
}

SelectedStep readStep(std::string_view step, std::string_view text, const MechanismGraph& graph) {
    const std::size_t colon = step.find(':');
    if (colon == std::string_view::npos || step.find(':', colon + 1) != std::string_view::npos)
        readState({}, text); // raises the malformed-step error
    const std::int32_t from = readState(step.substr(0, colon), text);
    const std::int32_t to = readState(step.substr(colon + 1), text);
    for (std::int32_t state : {from, to}) {
        if (state < 1 || state > graph.stateCount())
            throw StepSelectionError("unknown state " + std::to_string(state) +
                                     ": the mechanism has the states 1 to " +
                                     std::to_string(graph.stateCount()));
    }
    if (from == to)
        throw StepSelectionError("the step " + std::string(step) +
                                 " joins a state to itself: a step joins two different states");
    if (!graph.direction(from, to) && !graph.direction(to, from))
        throw StepSelectionError("the file holds no step between the states " +
                                 std::to_string(from) + " and " + std::to_string(to));
    return {from, to, 1};
}

// The power of `species` on line `line`, 0 when it does not carry it.
std::uint32_t powerOn(const RateVariables& variables, std::size_t line, std::uint32_t species) {
    for (const SpeciesPower& power : variables.lines[line].concentrations) {
        if (power.species == species)
            return power.power;
    }
    return 0;
}

std::vector<SelectedStep> speciesSteps(std::string_view name, const MechanismGraph& graph,
                                       const TransitionList& transitions,
                                       const RateVariables& variables) {
    const auto found = std::find(variables.species.begin(), variables.species.end(), name);
    if (found == variables.species.end())
        throw StepSelectionError("no line carries the species \"" + std::string(name) + "\"");
    const auto species = static_cast<std::uint32_t>(found - variables.species.begin());

    std::vector<SelectedStep> steps;
    for (const GraphLink& link : graph.links()) {
        // The power P has on each direction's lines, and whether they all agree.
        std::uint32_t power[2] = {0, 0};
        bool mixed = false;
        bool seen[2] = {false, false};
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const Transition& t = transitions[i];
            const std::int32_t lower = std::min(t.fromState, t.toState);
            const std::int32_t upper = std::max(t.fromState, t.toState);
            if (t.fromState == t.toState || lower != link.lowerState || upper != link.upperState)
                continue;
            const int side = t.fromState == link.lowerState ? 0 : 1;
            const std::uint32_t here = powerOn(variables, i, species);
            if (seen[side] && here != power[side])
                mixed = true;
            power[side] = seen[side] ? std::max(power[side], here) : here;
            seen[side] = true;
        }
        if (power[0] == 0 && power[1] == 0)
            continue;
        const std::string between =
            std::to_string(link.lowerState) + " and " + std::to_string(link.upperState);
        if (power[0] != 0 && power[1] != 0)
            throw StepSelectionError("the step between the states " + between +
                                     " carries the species \"" + std::string(name) +
                                     "\" both ways, so where it forms is not defined");
        if (mixed)
            throw StepSelectionError("the step between the states " + between +
                                     " carries the species \"" + std::string(name) +
                                     "\" on some of its parallel lines only");
        // Binding from lower to upper: P forms in the other direction.
        if (power[0] != 0)
            steps.push_back({link.upperState, link.lowerState, power[0]});
        else
            steps.push_back({link.lowerState, link.upperState, power[1]});
    }
    return steps;
}

} // namespace

StepSelection selectSteps(std::string_view text, const MechanismGraph& graph,
                          const TransitionList& transitions, const RateVariables& variables) {
    StepSelection selection;
    selection.text = std::string(text);
    if (!isStepList(text)) {
        if (text.empty())
            readState({}, text); // raises the malformed-step error
        selection.species = std::string(text);
        selection.steps = speciesSteps(text, graph, transitions, variables);
        return selection;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        selection.steps.push_back(
            readStep(text.substr(start, comma == std::string_view::npos ? comma : comma - start),
                     text, graph));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return selection;
}

} // namespace lorimel
