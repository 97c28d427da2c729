#include "script_name_warning.h"

#include "expressions/script_names.h"
#include "support/quoted.h"

#include <string>

namespace lorimel::cli {

void warnAboutScriptNames(const TransitionList& transitions, std::FILE* err) {
    const std::vector<ScriptNameProblem> problems = scriptNameProblems(transitions);
    if (problems.empty())
        return;
    std::string text = "lorimel-cli: warning: MATLAB and Octave cannot run this script because of "
                       "these rate-constant names (the script spells them as the file does):\n";
    for (const ScriptNameProblem& problem : problems)
        text += "  " + quoted(problem.name) + ": " + problem.reason + "; try " +
                problem.suggestion + "\n";
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

} // namespace lorimel::cli
