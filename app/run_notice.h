#pragma once

#include "expressions/script_names.h"
#include "session/workspace.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// What a Run tells the user about a mechanism whose equations are not what they seem: steps
// listed one way only, for which the patterns miss trees, and rate-constant names with which
// MATLAB cannot run the script. A mechanism with neither gets no notice.
struct RunNotice {
    std::vector<std::string> oneWaySteps; // "from -> to name", in link order
    std::vector<ScriptNameProblem> nameProblems;

    bool empty() const { return oneWaySteps.empty() && nameProblems.empty(); }
    // Whether the Equations panel lacks terms, so that the complete equations are offered.
    bool incomplete() const { return !oneWaySteps.empty(); }
};

RunNotice runNotice(const Workspace& workspace);

// The texts of the notice, as bytes (a rate-constant name as the file gave it). A rate field
// that carries concentrations (k1*A) gets no spelling; the text says instead that the rate law
// and the viewer derive the file's velocity.
std::string runNoticeTitle(const RunNotice& notice);
std::string runNoticeText(const RunNotice& notice);

// The notice's button that puts the complete equations into the Equations panel.
inline constexpr std::string_view completeEquationsButtonText = "Show Complete Equations";

} // namespace lorimel
