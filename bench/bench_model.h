#pragma once

#include "model/matrices.h"
#include "model/transition.h"
#include "patterns/pattern.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lorimel::bench {

// A benchmark mechanism read as a run reads it: its numbered transitions, link matrix and
// number of states, and its patterns when they were asked for.
struct BenchModel {
    TransitionList transitions;
    LinkMatrix linkMatrix;
    std::int32_t states = 0;
    PatternList patterns;
};

// The model of mechanism text, shared by the benchmarks registered on it.
std::shared_ptr<const BenchModel> modelOf(const std::string& text, bool withPatterns);

} // namespace lorimel::bench
