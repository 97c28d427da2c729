// The transitions of a mechanism file's lines, parsed and with their links numbered.
#pragma once

#include "model/link_numbering.h"
#include "model/transition_parser.h"

#include <string>
#include <vector>

namespace lorimel::testing {

inline TransitionList numberedTransitions(const std::vector<std::string>& lines) {
    TransitionList transitions = parseTransitions(lines);
    numberLinks(transitions);
    return transitions;
}

} // namespace lorimel::testing
