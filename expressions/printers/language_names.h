#pragma once

#include "expressions/script_names.h"
#include "model/rate_field.h"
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

// The same where the rate fields carry concentrations and the output takes C beside K: the
// distinct rate-constant names, then the species names, with which the language's output
// cannot run. A name is wrong when the language cannot take it as a variable, when it is the
// output's own (MATLAB: K, C and E; Python: K, C, E, D and F; SymPy: those, sympy and the names
// that begin with an underscore) or when it is both a rate constant and a species. LaTeX: none.
std::vector<ScriptNameProblem> nameProblems(const RateVariables& rates, OutputLanguage language);

} // namespace lorimel
