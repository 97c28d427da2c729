#include "mechanism_session.h"

#include "expressions/expression_builder.h"
#include "model/link_numbering.h"
#include "model/memory_budget.h"
#include "model/transition_parser.h"
#include "panel_texts.h"
#include "patterns/spanning_tree_count.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace lorimel {

OpenTexts openMechanism(Workspace& workspace, const std::vector<std::string>& lines) {
    TransitionList transitions = parseTransitions(lines);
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

void checkRunFitsMemory(const Workspace& workspace, bool holdsScript) {
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return;
    const auto n = static_cast<long double>(workspace.linkMatrix.size());
    long double nameBytes = 0;
    for (const Transition& transition : workspace.transitionList)
        nameBytes += static_cast<long double>(transition.rateName.size());
    const long double averageName =
        nameBytes / static_cast<long double>(std::max<std::size_t>(workspace.transitionList.size(), 1));
    long double bytesPerPattern = sizeof(Pattern) + (n - 1) * sizeof(std::int32_t);
    // Each pattern is a term of every state, with a factor and a separator per link.
    if (holdsScript)
        bytesPerPattern += n * (n - 1) * (averageName + 1) * sizeof(wchar_t);
    checkMemoryBudget(count->approximate, bytesPerPattern,
                      "the mechanism has " + count->decimal +
                          " patterns, too many for this machine's memory");
}

RunTexts runMechanism(Workspace& workspace) {
    checkRunFitsMemory(workspace, true);
    PatternGenerator generator;
    generator.generate(workspace.linkMatrix);
    RunTexts texts{countText(generator.patternCount()),
                   patternText(generator.patternCount(), generator.patterns()), {}};
    const ExpressionBuilder builder(workspace.transitionList, generator.patterns(),
                                    static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    std::wostringstream script;
    builder.writeScript(script);
    texts.script = std::move(script).str();
    workspace.patternGenerator = std::move(generator);
    return texts;
}

} // namespace lorimel
