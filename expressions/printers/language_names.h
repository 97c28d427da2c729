#pragma once

#include "expressions/script_names.h"
#include "model/transition.h"

#include <string_view>
#include <vector>

namespace lorimel {

enum class OutputLanguage { Matlab, Python, Sympy, Latex };

// The client that runs a language's output, as a warning names it: "MATLAB and Octave",
// "Python", "SymPy", "LaTeX".
std::string_view clientName(OutputLanguage language);

// Whether `name` is a Python identifier (ASCII letters, digits and underscores, not beginning
// with a digit) and no Python keyword.
bool isPythonIdentifier(std::string_view name);

// The distinct rate-constant names of the list, in file order, with which the language's
// output cannot run, each with the reason and a spelling that works and that no other name of
// the file takes. MATLAB: scriptNameProblems. Python: not identifiers, and K, E, D and F, the
// function's own variables. SymPy: the same, and sympy and the names that begin with an
// underscore, the module's own. LaTeX typesets every name: none.
std::vector<ScriptNameProblem> nameProblems(const TransitionList& transitions,
                                            OutputLanguage language);

} // namespace lorimel
