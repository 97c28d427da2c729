#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lorimel {

// One line of a mechanism file: a transition from one state to another with the name of its
// rate constant. States are counted from 1; `link` is 0 until numberLinks has run.
struct Transition {
    std::int32_t fromState = 0;
    std::int32_t toState = 0;
    std::string rateName; // bytes as they stand in the file
    std::int32_t link = 0;

    friend bool operator==(const Transition&, const Transition&) = default;
};

// The transitions in file order. A transition's 1-based position is its index into the
// script's rate vector K.
using TransitionList = std::vector<Transition>;

} // namespace lorimel
