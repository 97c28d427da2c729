/*
 * Turns the user's text for a velocity into a StepSelection, or raises StepSelectionError with the
 * reason. A colon in the text sends it down the list path, where each comma-separated piece is
 * parsed and checked against the mechanism graph; other text is taken as a species name. A species
 * is resolved in one of two ways: from the powers its lines carry, which yields link fluxes, or,
 * when reaction steps are supplied, from their ligand changes, which yields weighted lines. In the
 * second case the cycles of those steps are then searched for one net reaction. Both helpers of
 * that second case write into the selection under construction, and the line selection runs first
 * so that its errors come before the cycle search.
 */
#include "step_selection.h"

#include <algorithm>
#include <charconv>
#include <deque>

namespace lorimel {

namespace {

// One colon anywhere decides, so "1,2" is looked up as a species name, and a species whose own
// name holds a colon cannot be selected by it.
bool isStepList(std::string_view text) {
    return text.find(':') != std::string_view::npos;
}

// Parses `field` as a state number; `text` is the whole selection and serves the message alone. An
// empty field fails the digit test, so a call with {} raises, which the callers use as their way
// to report malformed text.
std::int32_t readState(std::string_view field, std::string_view text) {
    std::int32_t value = 0;
    // from_chars by itself would accept a leading minus sign; the digit test refuses it here. A
    // number too large for 32 bits passes this test and is caught by from_chars' error code
    // instead.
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
    // Exactly one colon is allowed: "1:2:3" is refused here, and so is a piece without a colon,
    // such as the second one of "1:2,P".
    if (colon == std::string_view::npos || step.find(':', colon + 1) != std::string_view::npos)
        readState({}, text); // raises the malformed-step error
    const std::int32_t from = readState(step.substr(0, colon), text);
    const std::int32_t to = readState(step.substr(colon + 1), text);
    // The range is checked before the graph is asked about the pair, so an unknown state gets its
    // own message rather than the one about a step that is not held.
    for (std::int32_t state : {from, to}) {
        if (state < 1 || state > graph.stateCount())
            throw StepSelectionError("unknown state " + std::to_string(state) +
                                     ": the mechanism has the states 1 to " +
                                     std::to_string(graph.stateCount()));
    }
    if (from == to)
        throw StepSelectionError("the step " + std::string(step) +
                                 " joins a state to itself: a step joins two different states");
    // A line in either direction is enough, so a one-way step can also be selected against its
    // direction.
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

// Finds the links whose lines carry the species and orients each so that its flux forms it. Each
// link scans all the transitions, so the work grows as links times lines.
std::vector<SelectedStep> speciesSteps(std::string_view name, const MechanismGraph& graph,
                                       const TransitionList& transitions,
                                       const RateVariables& variables) {
    const auto found = std::find(variables.species.begin(), variables.species.end(), name);
    if (found == variables.species.end())
        throw StepSelectionError("no line carries the species \"" + std::string(name) + "\"");
    // The position in `variables.species` is the number that the lines' concentrations refer to,
    // which powerOn compares.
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
            // Lines from a state to itself belong to no link, so a species carried by them alone
            // leaves `steps` empty and reaches the error at the end.
            if (t.fromState == t.toState || lower != link.lowerState || upper != link.upperState)
                continue;
            const int side = t.fromState == link.lowerState ? 0 : 1;
            const std::uint32_t here = powerOn(variables, i, species);
            // A line without the species counts as power 0, so parallel lines with powers 1 and 0
            // disagree just as 1 and 2 do.
            if (seen[side] && here != power[side])
                mixed = true;
            // Keeping the larger power matters when lines disagree: with 1 then 0 the side stays
            // at 1, so the link is not passed over as free of the species before `mixed` is
            // tested.
            power[side] = seen[side] ? std::max(power[side], here) : here;
            seen[side] = true;
        }
        if (power[0] == 0 && power[1] == 0)
            continue;
        const std::string between =
            std::to_string(link.lowerState) + " and " + std::to_string(link.upperState);
        // Tested before `mixed`, so a link with both faults is reported as carrying the species
        // both ways.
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
    // Only lines from a state to itself carry it: no step between two states forms it, and a
    // velocity of no step would read as a rate law of zero.
    if (steps.empty())
        throw StepSelectionError("only lines that join a state to itself carry the species \"" +
                                 std::string(name) +
                                 "\": they change no state, and its velocity takes a step "
                                 "between two states");
    return steps;
}

// Each step that changes `name`, and the lines it becomes with their weights: the forward line
// forms the species at the change, the reverse line takes it back.
void selectStepLines(StepSelection& selection, std::string_view name,
                     std::span<const ReactionStep> steps, const RateVariables& variables) {
    // `named` separates the two failures below: a name that occurs nowhere, and a species that is
    // known but that no step changes.
    bool named = std::find(variables.species.begin(), variables.species.end(), name) !=
                 variables.species.end();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        for (const LigandChange& ligand : steps[k].ligands) {
            if (ligand.name != name)
                continue;
            named = true;
            selection.formingSteps.push_back({k, ligand.change});
            selection.lines.push_back({steps[k].forwardLine, ligand.change});
            if (steps[k].reverseLine)
                selection.lines.push_back({*steps[k].reverseLine, -ligand.change});
        }
    }
    if (!named)
        throw StepSelectionError("no step carries the species \"" + std::string(name) + "\"");
    if (selection.lines.empty())
        throw StepSelectionError("no step forms or consumes the species \"" + std::string(name) +
                                 "\": each step that carries it gives it back as it was (an "
                                 "activator), so it forms nothing");
}

// The net reaction of the species' formation, where the mechanism has one: every cycle of the
// steps changes the ligands by the same amounts up to a factor. A bridge (a dead-end binding)
// lies on no cycle, so its ligand is no reactant. Leaves `reactants` empty where the cycles
// disagree or change the species nowhere.
void findReactants(StepSelection& selection, std::int32_t stateCount,
                   const TransitionList& transitions, std::span<const ReactionStep> steps) {
    // Builds a spanning forest over the states, gives each state the ligand amounts accumulated
    // from its root, and reads one cycle from each step left out. Comparing these cycles is
    // enough, because every other cycle is a combination of them.
    std::vector<std::string> names;
    auto indexOf = [&](const std::string& name) {
        const auto found = std::find(names.begin(), names.end(), name);
        if (found != names.end())
            return std::size_t(found - names.begin());
        names.push_back(name);
        return names.size() - 1;
    };
    const std::size_t formed = indexOf(selection.species);
    // Every ligand must be registered before the first Amounts is sized: changeOf indexes through
    // indexOf, and a name added there later would lie past the end of its vector.
    for (const ReactionStep& step : steps)
        for (const LigandChange& ligand : step.ligands)
            indexOf(ligand.name);

    using Amounts = std::vector<std::int64_t>;
    auto changeOf = [&](const ReactionStep& step) {
        Amounts change(names.size(), 0);
        for (const LigandChange& ligand : step.ligands)
            change[indexOf(ligand.name)] += ligand.change;
        return change;
    };
    // Each state's amounts along a spanning forest of the steps, from its tree's first state.
    const auto n = std::size_t(std::max(stateCount, 0));
    std::vector<std::vector<std::pair<std::size_t, bool>>> touching(n + 1); // step, forward
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Transition& t = transitions[steps[k].forwardLine];
        ends.emplace_back(t.fromState, t.toState);
        // A state outside 1..n ends the search with no reactants, before it could index
        // `touching`.
        if (t.fromState < 1 || t.toState < 1 || std::size_t(t.fromState) > n ||
            std::size_t(t.toState) > n)
            return;
        touching[std::size_t(t.fromState)].push_back({k, true});
        touching[std::size_t(t.toState)].push_back({k, false});
    }
    // An empty vector marks a state not yet reached. A reached one has an entry per name, and
    // there is at least the selected species, so the two cannot be confused.
    std::vector<Amounts> potential(n + 1);
    std::vector<bool> inTree(steps.size(), false);
    // Each state not reached so far starts a new tree, so separate parts of the mechanism are
    // covered too.
    for (std::size_t root = 1; root <= n; ++root) {
        if (!potential[root].empty())
            continue;
        potential[root].assign(names.size(), 0);
        std::deque<std::size_t> queue{root};
        while (!queue.empty()) {
            const std::size_t state = queue.front();
            queue.pop_front();
            for (const auto& [k, forward] : touching[state]) {
                const auto other = std::size_t(forward ? ends[k].second : ends[k].first);
                if (!potential[other].empty())
                    continue;
                // The first step to reach a state joins the tree. A parallel step, or one from a
                // state to itself, finds its end already reached and stays out, to be counted as a
                // cycle.
                inTree[k] = true;
                const Amounts change = changeOf(steps[k]);
                potential[other] = potential[state];
                for (std::size_t j = 0; j < names.size(); ++j)
                    potential[other][j] += forward ? change[j] : -change[j];
                queue.push_back(other);
            }
        }
    }
    // Each step off the forest closes one cycle; all must agree.
    Amounts net;
    // The step's change plus the tree's path from its end back to its start gives the cycle's
    // total. With names (P, S), step 1→2 binding S and step 2→1 releasing P, state 2 holds (0, -1)
    // and the second step gives (1, 0) + (0, -1) - (0, 0) = (1, -1).
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (inTree[k])
            continue;
        Amounts cycle = changeOf(steps[k]);
        for (std::size_t j = 0; j < names.size(); ++j)
            cycle[j] += potential[std::size_t(ends[k].first)][j] -
                        potential[std::size_t(ends[k].second)][j];
        // A cycle that changes nothing, such as two ligands binding in either order, fits any net
        // reaction and is passed over.
        if (std::all_of(cycle.begin(), cycle.end(), [](std::int64_t a) { return a == 0; }))
            continue;
        // A cycle that turns over other ligands without the selected species rules out one net
        // reaction. Returning here also keeps `net[formed]` nonzero for the division below.
        if (cycle[formed] == 0)
            return;
        if (net.empty()) {
            net = cycle;
            continue;
        }
        // Cross-multiplying compares the ratios in exact integers and accepts a cycle run
        // backwards: (1, -1) and (-2, 2) agree, since 2 * 1 = -1 * -2.
        for (std::size_t j = 0; j < names.size(); ++j)
            if (cycle[j] * net[formed] != net[j] * cycle[formed])
                return;
    }
    // Scales to one unit formed and keeps what is consumed: a net of (2, -1) gives S the
    // stoichiometry 0.5. Without a cycle that changes ligands `net` is empty and nothing is added.
    for (std::size_t j = 0; j < net.size(); ++j) {
        const double amount = double(net[j]) / double(net[formed]);
        if (amount < 0)
            selection.reactants.push_back({names[j], -amount});
    }
}

} // namespace

StepSelection selectSteps(std::string_view text, const MechanismGraph& graph,
                          const TransitionList& transitions, const RateVariables& variables,
                          std::span<const ReactionStep> steps) {
    StepSelection selection;
    selection.text = std::string(text);
    if (!isStepList(text)) {
        if (text.empty())
            readState({}, text); // raises the malformed-step error
        selection.species = std::string(text);
        // One state has no step between two states for the species to form in.
        if (graph.stateCount() < 2)
            throw StepSelectionError("the rate law of a species takes two states (enzyme forms) "
                                     "or more, and this mechanism has one");
        // The supplied steps decide which half of the selection is filled: `steps` without them,
        // `lines` with them.
        if (steps.empty()) {
            selection.steps = speciesSteps(text, graph, transitions, variables);
        } else {
            selectStepLines(selection, text, steps, variables);
            findReactants(selection, graph.stateCount(), transitions, steps);
        }
        return selection;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // An empty piece, as after the comma in "1:2,", is passed on and refused by readStep. A
        // repeated step is kept as a further entry of weight 1, not merged.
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
