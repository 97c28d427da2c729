/*
 * Gives each transition line a reaction step with the ligands it consumes and those it releases. A
 * first pass collects what the lines of each direction of a link carry; a second looks up the
 * opposite direction to find what a line gives off. The passes cannot be merged, since a later
 * line may still change either record. Line i of the transitions and line i of the variables have
 * to describe the same transition.
 */
#include "implied_steps.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace lorimel {

namespace {

// What the lines of one direction of a link carry.
struct Carried {
    // The species every line carries, each at the power they all give it, by species index.
    std::vector<SpeciesPower> onEvery;
    // Every species some line carries, by species index, each once.
    std::vector<std::uint32_t> onAny;
    // Tells a record without lines from one whose lines have nothing in common, as onEvery is
    // empty in both.
    bool first = true;
};

// The inner cast to 32 bits keeps a negative state from spreading its sign over the other half.
// The key of 1 to 2 equals backKey of 2 to 1.
std::uint64_t directionKey(const Transition& transition) {
    return (std::uint64_t(std::uint32_t(transition.fromState)) << 32) |
           std::uint32_t(transition.toState);
}

std::uint64_t backKey(const Transition& transition) {
    return (std::uint64_t(std::uint32_t(transition.toState)) << 32) |
           std::uint32_t(transition.fromState);
}

void addLine(Carried& carried, const std::vector<SpeciesPower>& concentrations) {
    for (const SpeciesPower& power : concentrations) {
        // Inserting in place keeps onAny sorted, which the binary search in impliedSteps relies
        // on.
        const auto at = std::lower_bound(carried.onAny.begin(), carried.onAny.end(), power.species);
        if (at == carried.onAny.end() || *at != power.species)
            carried.onAny.insert(at, power.species);
    }
    if (carried.first) {
        carried.onEvery = concentrations;
        carried.first = false;
        return;
    }
    // Each further line can only shrink onEvery: after a line with A and B and one with A alone,
    // onEvery holds A and onAny both.
    std::erase_if(carried.onEvery, [&](const SpeciesPower& kept) {
        return std::find(concentrations.begin(), concentrations.end(), kept) ==
               concentrations.end();
    });
}

} // namespace

std::vector<ReactionStep> impliedSteps(const TransitionList& transitions,
                                       const RateVariables& variables) {
    std::unordered_map<std::uint64_t, Carried> carriedBy;
    for (std::size_t line = 0; line < transitions.size(); ++line)
        if (transitions[line].fromState != transitions[line].toState)
            addLine(carriedBy[directionKey(transitions[line])],
                    variables.lines[line].concentrations);

    std::vector<ReactionStep> steps(transitions.size());
    for (std::size_t line = 0; line < transitions.size(); ++line) {
        ReactionStep& step = steps[line];
        step.forwardLine = line;
        // Consumed ligands count negative, released ones positive.
        for (const SpeciesPower& power : variables.lines[line].concentrations)
            step.ligands.push_back(
                {variables.species[power.species], -static_cast<std::int32_t>(power.power)});
        const Transition& transition = transitions[line];
        if (transition.fromState == transition.toState)
            continue;
        const auto back = carriedBy.find(backKey(transition));
        if (back == carriedBy.end())
            continue;
        // The first pass made this entry from the line itself, so at() finds it.
        const Carried& here = carriedBy.at(directionKey(transition));
        // If 1 to 2 carries A and 2 to 1 carries P, the first step gets A at -1 and P at +1, the
        // second P at -1 and A at +1.
        for (const SpeciesPower& power : back->second.onEvery)
            if (!std::binary_search(here.onAny.begin(), here.onAny.end(), power.species))
                step.ligands.push_back(
                    {variables.species[power.species], static_cast<std::int32_t>(power.power)});
    }
    return steps;
}

} // namespace lorimel
