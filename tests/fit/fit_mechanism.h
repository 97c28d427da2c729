#pragma once

#include "fit/fit_model.h"
#include "fit/rate_data.h"
#include "model/rate_field.h"
#include "plots/plot_defaults.h"
#include "rate_law/rate_law.h"
#include "rate_law/step_selection.h"
#include "session/mechanism_session.h"
#include "session/mechanism_text.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lorimel {

// The bytes of a file, or empty where it cannot be read.
inline std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A mechanism's rate law as lorimel-fit derives it: the velocity of `selection`, by default
// the first product's.
inline RateLaw mechanismRateLaw(const std::string& text, std::string selection = {}) {
    MechanismText read = readMechanismText(text);
    Workspace workspace;
    openMechanism(workspace, read.lines);
    const RateVariables variables = readRateVariables(workspace.transitionList);
    if (selection.empty())
        selection = defaultPlottedSelection(workspace.mechanismGraph, workspace.transitionList,
                                            variables, read.steps);
    StepSelection selected = selectSteps(selection, workspace.mechanismGraph,
                                         workspace.transitionList, variables, read.steps);
    return RateLaw(workspace.transitionList,
                   static_cast<std::int32_t>(workspace.kineticMatrix.size()), variables,
                   std::move(selected));
}

// The fit model of an example mechanism (examples/RELATIVE) at the table's species.
inline FitModel exampleFitModel(const std::string& relative, const RateData& data,
                                const std::string& selection = {}) {
    return FitModel(
        mechanismRateLaw(fileBytes(LORIMEL_SOURCE_DIR "/examples/" + relative), selection),
        data.species);
}

inline RateData exampleRateData(const std::string& relative) {
    return readRateData(fileBytes(LORIMEL_SOURCE_DIR "/examples/" + relative));
}

} // namespace lorimel
