#pragma once

#include "matrices.h"
#include "patterns/pattern_generator.h"
#include "transition.h"

namespace lorimel {

// The model between commands: the last mechanism opened and the results of the last Run. Each
// part is replaced as a whole by the command that owns it.
struct Workspace {
    TransitionList transitionList;
    LinkMatrix linkMatrix;
    KineticMatrix kineticMatrix;
    PatternGenerator patternGenerator;
};

} // namespace lorimel
