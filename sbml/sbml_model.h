#pragma once

#include "model/reaction_step.h"
#include "model/transition.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// Values of rate constants, concentrations and the total enzyme by name (the viewer's values
// file reads into this type).
using SbmlValues = std::map<std::string, double, std::less<>>;

// A mechanism that has no SBML form: no enzyme form, or a transition of a state outside them.
class SbmlWriteError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The ids the SBML form gives what the numbered file leaves unnamed.
struct SbmlNames {
    std::vector<std::string> states; // state i + 1's species id
    std::string totalEnzyme;         // the parameter of the total enzyme
    std::string compartment;
};

// The names used for a mechanism without names of its own: the forms E1..En, the total enzyme
// Etot, the compartment cell, each with underscores appended until it differs from every rate
// constant and ligand of the file. `stateNames`, when not empty, names the forms instead.
SbmlNames sbmlNames(const TransitionList& transitions, std::int32_t stateCount,
                    const std::vector<std::string>& stateNames);

// The mechanism as an SBML Level 3 Version 2 document: one compartment; each state a species
// (an amount), state 1 starting at the total enzyme; each ligand of the rate fields a boundary
// species at its concentration; each transition a reaction whose kinetic law is its rate
// constant times its ligands' concentrations times its form's amount; each rate constant and
// the total enzyme a parameter; a line of a state below 1, which takes part in nothing, has
// no reaction, and reaction Ri is line i. A name that is no SBML identifier (`k-1`) is spelt as
// one (`k_1`), with the name itself as the element's name where it is UTF-8 text. Values come from
// `values` by the file's names, else 1. With `steps` (where the file keeps them), a reaction's
// products also hold each ligand as often as its reactants do plus its step's change (forward
// for the step's forward line, negated for its reverse) where that is above 0, and a ligand
// that only products name is a boundary species after the others; without steps (a numbered
// file) they are the steps its lines imply (model/implied_steps.h). Raises SbmlWriteError for a
// mechanism without forms or a step whose line is none of `transitions`, and InvalidRateField for a
// malformed rate field.
std::string writeSbml(const TransitionList& transitions, std::int32_t stateCount,
                      const std::vector<std::string>& stateNames, const SbmlValues& values,
                      const std::vector<ReactionStep>& steps = {});

class RateLaw;

// The rate law as an SBML Level 3 Version 2 model of one net reaction, `v`: its kinetic law is
// Etot * N / D, the derived velocity times the total enzyme. The ligands are boundary species
// at their concentrations; the species whose velocity it is (StepSelection::species) is the
// reaction's product, the ligands its net reaction consumes (StepSelection::reactants, found
// from a file's steps) its reactants with their stoichiometry, every other ligand a modifier. Each
// rate constant and Etot is a parameter; ids and values as writeSbml gives them. `transitions` are
// the law's own.
std::string writeRateLawSbml(const RateLaw& law, const TransitionList& transitions,
                             const SbmlValues& values);

// Whether `content` is an XML document: after an optional byte-order mark and white space it
// begins with "<?xml" or "<sbml".
bool looksLikeSbml(std::string_view content);

// An SBML model read as a numbered mechanism.
struct SbmlMechanism {
    std::vector<std::string> lines;      // "FROM TO k1*A", one per reaction in file order
    std::vector<std::string> stateNames; // the forms' species ids, state 1 first
    // One step a reaction, in file order: its line, no reverse line (an SBML reaction goes one
    // way), and the ligands its boundary-species products less its reactants change.
    std::vector<ReactionStep> steps;
};

// Reads an SBML document whose reactions are each mass action between two enzyme forms (the
// species that are not boundary species; the first listed is state 1), ligands being boundary
// species. Raises InvalidLine with the element's line (or 1) and its id and reason for an
// error libSBML reports, a reaction with other than one form on each side, a kinetic law that
// is not mass action, a name that is neither a parameter nor a species, a ligand's
// stoichiometry that is not a whole number from 0 to 1000, and a form that takes part in no
// reaction.
SbmlMechanism readSbml(std::string_view content);

} // namespace lorimel
