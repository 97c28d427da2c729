#pragma once

#include "expressions/printers/form_names.h"
#include "expressions/printers/language_names.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdio>

namespace lorimel::cli {

// How many names the warning lists at most; it then says how many more there are.
inline constexpr std::size_t listedScriptNameProblems = 20;

// When rate-constant names keep MATLAB and Octave from running the script, names them on `err`
// with the reason and a spelling that works, control bytes shown as \xHH and a name of over 80
// bytes by its first 64. A rate field that carries concentrations (k1*A) gets no spelling: the
// warning says instead that --rate-law and the viewer derive the file's velocity. The script
// itself stays as the file spells them.
void warnAboutScriptNames(const TransitionList& transitions, std::FILE* err);
// The same for the output of `language`, by its own rules.
void warnAboutScriptNames(const TransitionList& transitions, OutputLanguage language,
                          std::FILE* err);
// The same for the output forms, which take C beside K where the rate fields carry
// concentrations: then the rate-constant and species names are checked, and the warning of
// concentrations does not apply.
void warnAboutFormNames(const TransitionList& transitions, const FormNames& names,
                        OutputLanguage language, std::FILE* err);

} // namespace lorimel::cli
