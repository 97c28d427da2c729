#include "window_run.h"

#include "expressions/byte_sink.h"
#include "expressions/expression_builder.h"
#include "model/memory_budget.h"
#include "session/panel_texts.h"
#include "trees/tree_count.h"

namespace lorimel {

std::optional<long double> checkWindowRunFitsMemory(const Workspace& workspace) {
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return std::nullopt;
    checkMemoryBudget(1, estimateRunMemory(workspace, count->approximate).total(),
                      "the mechanism has " + count->decimal +
                          " patterns, too many for this machine's memory");
    return count->approximate;
}

RunTexts runMechanismInWindow(Workspace& workspace) {
    const std::optional<long double> count = checkWindowRunFitsMemory(workspace);
    PatternGenerator generator;
    // The trees are counted once, by the check, or else estimated for the search.
    generator.generate(workspace.linkMatrix,
                       count ? count : estimatePatterns(workspace.linkMatrix));
    const long double patterns = static_cast<long double>(generator.patternCount());
    const RunMemoryEstimate estimate = estimateRunMemory(workspace, patterns);
    checkMemoryBudget(1, estimate.patternText + estimate.script,
                      "the script of the mechanism's " + std::to_string(generator.patternCount()) +
                          " patterns is too large for this machine's memory");
    RunTexts bytes{countText(generator.patternCount()),
                   patternText(generator.patternCount(), generator.patterns()),
                   {}};
    // Room for a little more than the estimate: the pages that stay unwritten take no memory,
    // and the script is never copied to a larger block as it grows.
    bytes.script.reserve(static_cast<std::size_t>(estimate.script * 1.25L) + 4096);
    const ExpressionBuilder builder(workspace.mechanismGraph, workspace.transitionList,
                                    generator.patterns());
    StringSink sink(bytes.script);
    builder.writeScript(sink);
    workspace.patternGenerator = std::move(generator);
    return bytes;
}

} // namespace lorimel
