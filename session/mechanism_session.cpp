/*
 * Takes a workspace from the lines of a mechanism file to a model, and from the model to its
 * patterns and the texts made of them. openMechanism fills the matrices, transitions and graph
 * that the run functions read. Those all go through generatePatterns, which checks the memory
 * budget before it enumerates, and differ in the texts they build and in whether the workspace
 * receives the generator before or after that.
 */
#include "mechanism_session.h"

#include "expressions/expression_builder.h"
#include "expressions/printers/matlab_printer.h"
#include "model/link_numbering.h"
#include "model/memory_budget.h"
#include "model/transition_parser.h"
#include "panel_texts.h"
#include "script_estimate.h"
#include "trees/tree_count.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

namespace lorimel {

OpenTexts openMechanism(Workspace& workspace, const std::vector<std::string>& lines) {
    TransitionList transitions = parseTransitions(lines);
    // The list is numbered in place, so this comes before the matrices and the graph are built
    // from it.
    numberLinks(transitions);
    MechanismMatrices matrices = buildMatrices(transitions);
    MechanismGraph graph(transitions, static_cast<std::int32_t>(matrices.kineticMatrix.size()));
    // The texts are made while the matrices are still whole, since the moves below empty them.
    OpenTexts texts{inputText(lines), linkText(matrices.linkMatrix),
                    kineticText(matrices.kineticMatrix)};
    // Everything that can fail has run: the model is replaced as a whole or not at all.
    workspace.transitionList = std::move(transitions);
    workspace.linkMatrix = std::move(matrices.linkMatrix);
    workspace.kineticMatrix = std::move(matrices.kineticMatrix);
    workspace.mechanismGraph = std::move(graph);
    return texts;
}

bool hasModel(const Workspace& workspace) {
    return !workspace.linkMatrix.empty();
}

namespace {

// Counts each character at the width of wchar_t: with 4 bytes, 1,000 patterns of 50 characters are
// put to the budget as 1,000 items of 200 bytes.
void checkScriptFitsMemory(const Workspace& workspace, std::int64_t patternCount) {
    checkMemoryBudget(static_cast<long double>(patternCount),
                      scriptCharactersPerPattern(workspace) * sizeof(wchar_t),
                      "the script of the mechanism's " + std::to_string(patternCount) +
                          " patterns is too large for this machine's memory");
}

} // namespace

std::optional<long double> checkRunFitsMemory(const Workspace& workspace, bool holdsScript) {
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    // Without a count nothing is refused here, and the enumeration goes ahead on an estimate.
    if (!count)
        return std::nullopt;
    checkMemoryBudget(count->approximate, runBytesPerPattern(workspace, holdsScript),
                      "the mechanism has " + count->decimal +
                          " patterns, too many for this machine's memory");
    return count->approximate;
}

PatternGenerator generatePatterns(const Workspace& workspace, bool holdsScript) {
    const std::optional<long double> count = checkRunFitsMemory(workspace, holdsScript);
    PatternGenerator generator;
    // The test is for presence, not value: a known count of 0 is passed on as it is.
    generator.generate(workspace.linkMatrix,
                       count ? count : estimatePatterns(workspace.linkMatrix));
    return generator;
}

RunTexts runMechanism(Workspace& workspace) {
    PatternGenerator generator = generatePatterns(workspace, true);
    // This check uses the enumerated number, so it also covers a mechanism whose patterns could
    // not be counted beforehand.
    checkScriptFitsMemory(workspace, generator.patternCount());
    RunTexts texts{countText(generator.patternCount()),
                   patternText(generator.patternCount(), generator.patterns()),
                   {}};
    // The builder reads the local generator's patterns, so the move into the workspace has to wait
    // until the script is written.
    const ExpressionBuilder builder(workspace.mechanismGraph, workspace.transitionList,
                                    generator.patterns());
    StringSink script(texts.script);
    builder.writeScript(script);
    workspace.patternGenerator = std::move(generator);
    return texts;
}

RunTexts runMechanismPatterns(Workspace& workspace) {
    PatternGenerator generator = generatePatterns(workspace, false);
    RunTexts texts{countText(generator.patternCount()),
                   patternText(generator.patternCount(), generator.patterns()),
                   {}};
    workspace.patternGenerator = std::move(generator);
    return texts;
}

std::string runMechanismCount(Workspace& workspace) {
    PatternGenerator generator = generatePatterns(workspace, false);
    workspace.patternGenerator = std::move(generator);
    return countText(workspace.patternGenerator.patternCount());
}

void runMechanismScript(Workspace& workspace, ByteSink& sink) {
    runMechanismScript(workspace, sink, MatlabPrinter());
}

void runMechanismScript(Workspace& workspace, ByteSink& sink, const ScriptPrinter& printer) {
    PatternGenerator generator = generatePatterns(workspace, false);
    // Unlike in runMechanism, the move comes first and the builder reads the stored patterns; if
    // the sink throws, the workspace already holds the new results.
    workspace.patternGenerator = std::move(generator);
    const ExpressionBuilder builder(workspace.mechanismGraph, workspace.transitionList,
                                    workspace.patternGenerator.patterns());
    builder.writeScript(sink, printer);
}

} // namespace lorimel
