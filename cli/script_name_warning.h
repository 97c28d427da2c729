#pragma once

#include "expressions/printers/language_names.h"
#include "model/transition.h"

#include <cstdio>

namespace lorimel::cli {

// When rate-constant names keep MATLAB and Octave from running the script, names them on `err`
// with the reason and a spelling that works. The script itself stays as the file spells them.
void warnAboutScriptNames(const TransitionList& transitions, std::FILE* err);
// The same for the output of `language`, by its own rules.
void warnAboutScriptNames(const TransitionList& transitions, OutputLanguage language,
                          std::FILE* err);

} // namespace lorimel::cli
