#include "form_names.h"

#include "expressions/script_names.h"
#include "model/text_bytes.h"

#include <algorithm>
#include <utility>

namespace lorimel {

FormNames formNames(const TransitionList& transitions, std::vector<std::string> stateNames) {
    FormNames names;
    names.states = std::move(stateNames);
    const bool concentrations =
        std::any_of(transitions.begin(), transitions.end(), [](const Transition& transition) {
            const std::string_view field = untilNul(transition.rateName);
            return !field.empty() && carriesConcentrations(field);
        });
    if (!concentrations)
        return names;
    try {
        names.rates = readRateVariables(transitions);
    } catch (const InvalidRateField&) {
        // A field such as k1**A reads as no product: every field stays one name.
    }
    return names;
}

} // namespace lorimel
