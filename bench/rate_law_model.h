#pragma once

#include "model/link_numbering.h"
#include "model/mechanism_graph.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"
#include "model/transition_parser.h"
#include "rate_law/step_selection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lorimel::bench {

// A benchmark mechanism read as the rate law reads it, with the velocity it is timed for.
struct RateLawModel {
    TransitionList transitions;
    std::int32_t states = 0;
    RateVariables variables;
    StepSelection selection;
};

// The model of mechanism text and the velocity `step` names, shared by the benchmarks
// registered on it.
inline std::shared_ptr<const RateLawModel> rateLawModelOf(const std::string& text,
                                                          std::string_view step) {
    auto model = std::make_shared<RateLawModel>();
    model->transitions = parseTransitions(splitMechanismLines(text));
    numberLinks(model->transitions);
    model->states = stateCount(model->transitions);
    model->variables = readRateVariables(model->transitions);
    model->selection = selectSteps(step, MechanismGraph(model->transitions, model->states),
                                   model->transitions, model->variables);
    return model;
}

// The velocity a rate-law benchmark times on a mechanism: the product release nearest the end,
// P of the ordered bi-bi, or the central step of the ter-ter mechanism.
inline std::string_view benchmarkedStep(std::string_view mechanismName) {
    return mechanismName == "terter15-rate" ? "8:15" : "P";
}

} // namespace lorimel::bench
