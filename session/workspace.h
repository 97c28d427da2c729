#pragma once

#include "model/matrices.h"
#include "model/mechanism_graph.h"
#include "model/transition.h"
#include "patterns/pattern_generator.h"

namespace lorimel {

// The model between commands: the last mechanism opened and the results of the last Run. Each
// part is replaced as a whole by the command that owns it.
struct Workspace {
    TransitionList transitionList;
    LinkMatrix linkMatrix;
    KineticMatrix kineticMatrix;
    // The graph of transitionList, built with it at Open and read by every route and writer.
    MechanismGraph mechanismGraph;
    PatternGenerator patternGenerator;
};

} // namespace lorimel
