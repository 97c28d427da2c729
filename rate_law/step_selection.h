#pragma once

#include "model/mechanism_graph.h"
#include "model/rate_field.h"
#include "model/reaction_step.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A step whose net flux, from `from` to `to`, the rate law adds `weight` times.
struct SelectedStep {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint32_t weight = 1;

    friend bool operator==(const SelectedStep&, const SelectedStep&) = default;
};

// A numbered line whose rate (its constant times its ligands times the trees into its
// from-state) the rate law adds `weight` times; a negative weight subtracts it.
struct SelectedLine {
    std::size_t line = 0; // 0-based
    std::int32_t weight = 0;

    friend bool operator==(const SelectedLine&, const SelectedLine&) = default;
};

// A step of the file that changes the selected species, and by how much one forward turn does.
struct FormingStep {
    std::size_t step = 0; // 0-based, in the file's order
    std::int32_t change = 0;

    friend bool operator==(const FormingStep&, const FormingStep&) = default;
};

// A ligand of the net reaction that the selected species' formation consumes, and how much of
// it per species formed.
struct NetReactant {
    std::string name;
    double stoichiometry = 0;
};

// What the velocity is of: a step FROM:TO, a sum FROM:TO,FROM:TO,... or the formation of a
// species. Either `steps` holds link fluxes (FROM:TO, and a species of a file without steps),
// or `lines` holds line rates (a species of a file with steps), never both.
struct StepSelection {
    std::string text;    // as the user gave it
    std::string species; // the species whose velocity it is; empty for steps
    std::vector<SelectedStep> steps;
    std::vector<SelectedLine> lines;
    std::vector<FormingStep> formingSteps; // the steps behind `lines`
    std::vector<NetReactant> reactants;    // where the steps' cycles agree on one net reaction
};

// A selection that does not fit the mechanism: what() says why.
class StepSelectionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads `text` against the mechanism: digits:digits, several joined by commas, select steps
// (each between two different states 1..n that some line joins, in either direction); any other
// text names a species. A species P comes to the steps whose lines carry it: where the lines
// from a to b carry P^e (binding it) and those from b to a do not, P forms at e times the net
// flux from b to a. Raises StepSelectionError for a malformed STEP, an unknown state, a step the
// file does not hold, a species no line carries or only lines from a state to itself do, a
// species of a mechanism of one state, and a step that carries the species both ways or on some
// of its parallel lines only.
//
// Where the file keeps its `steps`, a species comes to the steps that change it instead: each
// forms it at change times its forward line's rate less its reverse line's, so that two steps
// joining the same two forms stay apart and a product a one-way step releases has a velocity.
// Raises StepSelectionError there for a species neither a line nor a step names, for one that
// no step changes (an activator forms nothing). FROM:TO selections stay link fluxes.
StepSelection selectSteps(std::string_view text, const MechanismGraph& graph,
                          const TransitionList& transitions, const RateVariables& variables,
                          std::span<const ReactionStep> steps = {});

} // namespace lorimel
