#pragma once

#include "model/transition.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// Whether MATLAB and Octave accept `name` as a variable: a letter, then letters, digits and
// underscores, at most 63 characters, and not a keyword of either language.
bool isScriptIdentifier(std::string_view name);

// Why MATLAB cannot take `name` as a variable at all (it does not begin with a letter, is longer
// than 63 characters or is a keyword), as opposed to a name whose other characters it would read
// as operators; nothing when it can.
std::optional<std::string> readsOtherwiseInMatlab(std::string_view name);

// A rate-constant name with which MATLAB and Octave cannot run the script.
struct ScriptNameProblem {
    std::string name;       // as the script writes it
    std::string reason;     // why, in a few words
    std::string suggestion; // a spelling that works and that no other name of the file takes
};

// The distinct rate-constant names of the list, in file order, that are not identifiers or that
// would overwrite the script's own rate vector K or numerators E.
std::vector<ScriptNameProblem> scriptNameProblems(const TransitionList& transitions);

// Whether a rate field reads as a rate constant times concentrations (k1*A, k1*A*B): the rate
// law reads it so, while the script takes it as one name. A spelling such as k1_A would drop
// the concentrations, so none is offered for it.
bool carriesConcentrations(std::string_view name);

// What to say of a file whose rate field `example` carries concentrations, where `client`
// ("MATLAB and Octave") cannot run the script: that the rate law and the viewer derive its
// velocity. One sentence, lower case, without a final stop.
std::string concentrationsNote(std::string_view example, std::string_view client);

} // namespace lorimel
