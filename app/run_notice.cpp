/*
 * Gathers what is wrong with a mechanism's equations and rate-constant names and puts it into
 * words. runNotice reads the workspace once; the title and the text are then made from the notice
 * alone, in either order. The text has up to three parts: the one-way steps, the names with a
 * spelling to try, and a note on rate fields that carry concentrations.
 */
#include "run_notice.h"

namespace lorimel {

RunNotice runNotice(const Workspace& workspace) {
    RunNotice notice;
    for (const GraphDirection* step : workspace.mechanismGraph.oneWayDirections())
        notice.oneWaySteps.push_back(std::to_string(step->step.from) + " -> " +
                                     std::to_string(step->step.to) + " " + step->factor);
    notice.nameProblems = scriptNameProblems(workspace.transitionList);
    return notice;
}

std::string runNoticeTitle(const RunNotice& notice) {
    // One-way steps decide the title even when there are name problems as well. An empty notice
    // would get the second title, so test empty() before showing one.
    return notice.incomplete() ? "Incomplete Equations" : "Names MATLAB Cannot Run";
}

std::string runNoticeText(const RunNotice& notice) {
    std::string text;
    if (notice.incomplete()) {
        text += notice.oneWaySteps.size() == 1 ? "This step is listed one way only:\n"
                                               : "These steps are listed one way only:\n";
        for (const std::string& step : notice.oneWaySteps)
            text += "  " + step + "\n";
        text += "The equations in the Equations panel come from the patterns, which miss the "
                "trees of one-way steps: they are incomplete. ";
        text += completeEquationsButtonText;
        text += " puts the equations of the directed trees there, which are complete.\n";
    }
    // A rate field that carries concentrations gets no spelling: k1_A would drop them.
    std::vector<const ScriptNameProblem*> spelled;
    const ScriptNameProblem* concentrations = nullptr;
    for (const ScriptNameProblem& problem : notice.nameProblems) {
        // However many fields carry concentrations, only the first is kept, and the single note
        // names it for all of them.
        if (!carriesConcentrations(problem.name))
            spelled.push_back(&problem);
        else if (!concentrations)
            concentrations = &problem;
    }
    if (!spelled.empty()) {
        // The blank line goes in only after earlier text, so the notice never starts with one.
        if (!text.empty())
            text += "\n";
        text += "MATLAB and Octave cannot run the script because of these rate-constant names "
                "(the script spells them as the file does):\n";
        for (const ScriptNameProblem* problem : spelled)
            text += "  \"" + problem->name + "\": " + problem->reason + "; try " +
                    problem->suggestion + "\n";
    }
    if (concentrations) {
        if (!text.empty())
            text += "\n";
        std::string note = concentrationsNote(concentrations->name, "MATLAB and Octave");
        // The note becomes a sentence of its own here, so its first letter is overwritten with a
        // capital. This relies on the note being non-empty and starting with a "t".
        note.front() = 'T';
        text += note + ".\n";
    }
    return text;
}

} // namespace lorimel
