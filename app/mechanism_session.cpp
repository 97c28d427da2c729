/*
 * Turns the lines of a mechanism into a workspace's model and its panel texts, and runs that model
 * for its patterns and its script. openMechanism fills the workspace, and the runs then read its
 * link matrix; those that write a script also need its transitions and the size of its kinetic
 * matrix. A successful run leaves its generator in the workspace in place of the one before.
 */
#include "mechanism_session.h"

#include "expressions/expression_builder.h"
#include "model/link_numbering.h"
#include "model/transition_parser.h"
#include "panel_texts.h"

#include <sstream>

namespace lorimel {

OpenTexts openMechanism(Workspace& workspace, const std::vector<std::string>& lines) {
    TransitionList transitions = parseTransitions(lines);
    // The numbers are written into the transitions themselves, so this comes before the matrices
    // are built from them.
    numberLinks(transitions);
    MechanismMatrices matrices = buildMatrices(transitions);
    OpenTexts texts{inputText(lines), linkText(matrices.linkMatrix),
                    kineticText(matrices.kineticMatrix)};
    // Everything that can fail has run: the model is replaced as a whole or not at all.
    workspace.transitionList = std::move(transitions);
    workspace.linkMatrix = std::move(matrices.linkMatrix);
    workspace.kineticMatrix = std::move(matrices.kineticMatrix);
    return texts;
}

bool hasModel(const Workspace& workspace) { return !workspace.linkMatrix.empty(); }

RunTexts runMechanism(Workspace& workspace) {
    PatternGenerator generator;
    generator.generate(workspace.linkMatrix);
    RunTexts texts{countText(generator.patternCount()),
                   patternText(generator.patternCount(), generator.patterns()), {}};
    const ExpressionBuilder builder(workspace.transitionList, generator.patterns(),
                                    static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    std::wostringstream script;
    builder.writeScript(script);
    texts.script = std::move(script).str();
    // The generator moves only once the script is written, so a failure before this leaves the
    // workspace's former patterns in place.
    workspace.patternGenerator = std::move(generator);
    return texts;
}

RunTexts runMechanismPatterns(Workspace& workspace) {
    PatternGenerator generator;
    generator.generate(workspace.linkMatrix);
    RunTexts texts{countText(generator.patternCount()),
                   patternText(generator.patternCount(), generator.patterns()), {}};
    workspace.patternGenerator = std::move(generator);
    return texts;
}

void runMechanismScript(Workspace& workspace, ScriptSink& sink) {
    PatternGenerator generator;
    generator.generate(workspace.linkMatrix);
    // Here the generator moves first and the builder reads the patterns from the workspace, so
    // they stay there even if writing to the sink fails.
    workspace.patternGenerator = std::move(generator);
    const ExpressionBuilder builder(workspace.transitionList,
                                    workspace.patternGenerator.patterns(),
                                    static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    builder.writeScript(sink);
}

} // namespace lorimel
