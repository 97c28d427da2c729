#include "window_run.h"

#include "expressions/byte_sink.h"
#include "expressions/expression_builder.h"
#include "model/memory_budget.h"
#include "patterns/pattern_view.h"
#include "session/panel_texts.h"
#include "trees/tree_count.h"

#include <algorithm>
#include <cmath>

namespace lorimel {

namespace {

constexpr long double writerThreadBytes = 0.25L * (1 << 20);

// The mean number of decimal digits of the numbers 1..largest.
long double meanDigits(std::int32_t largest) {
    long double digits = 0;
    std::int64_t low = 1;
    for (int width = 1; low <= largest; ++width, low *= 10)
        digits +=
            static_cast<long double>(std::min<std::int64_t>(largest, low * 10 - 1) - low + 1) *
            width;
    return largest > 0 ? digits / largest : 1;
}

// The pattern text's lines and the script's terms, one of each per pattern and state, from the
// mean sizes of the link numbers and the factors.
RunMemoryEstimate estimateFor(const Workspace& workspace, long double patterns) {
    const auto states = static_cast<std::int32_t>(workspace.linkMatrix.size());
    const MechanismGraph& graph = workspace.mechanismGraph;
    long double factorBytes = 0;
    long double directions = 0;
    std::int32_t largestLink = 0;
    for (const GraphLink& link : graph.links()) {
        largestLink = std::max(largestLink, link.number);
        for (const GraphDirection& direction : link.directions) {
            factorBytes += static_cast<long double>(direction.factor.size());
            ++directions;
        }
    }
    const long double meanFactor = directions > 0 ? factorBytes / directions : 1;
    const long double links = std::max(states - 1, 0);
    const auto n = static_cast<long double>(states);
    RunMemoryEstimate estimate;
    estimate.patternList = patterns * links * static_cast<long double>(widthOf(largestLink));
    // Each link number and its space, and the line's "\r\n".
    estimate.patternText = patterns * (links * (meanDigits(largestLink) + 1) + 2);
    // A term per state: its factors joined by "*", and " + " before the next term.
    const long double termBytes = links * (meanFactor + 1) - 1 + 3;
    // Around the terms: "name = K(i)" for each line of the file, and for each state the start
    // and end of its numerator, its place in D and its fraction.
    long double frame = 100;
    const long double lineDigits =
        meanDigits(static_cast<std::int32_t>(workspace.transitionList.size()));
    for (const Transition& transition : workspace.transitionList)
        frame += static_cast<long double>(transition.rateName.size()) + 9 + lineDigits;
    frame += n * (40 + 3 * meanDigits(states));
    estimate.script = patterns * n * termBytes + frame;
    const ExpressionBuilder::WriterLoad load = ExpressionBuilder::writerLoad(
        graph, static_cast<std::size_t>(std::min<long double>(patterns, 1e18L)));
    // The pieces in flight hold at most the whole script, however many the threads may hold.
    estimate.writer = std::min(static_cast<long double>(load.pieces) *
                                   static_cast<long double>(load.patternsPerPiece) * termBytes,
                               estimate.script);
    // Each further thread's heap and stack.
    if (load.threads > 1)
        estimate.writer += static_cast<long double>(load.threads) * writerThreadBytes;
    return estimate;
}

} // namespace

std::optional<RunMemoryEstimate> estimateRunMemory(const Workspace& workspace) {
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return std::nullopt;
    return estimateFor(workspace, count->approximate);
}

std::optional<long double> checkWindowRunFitsMemory(const Workspace& workspace) {
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return std::nullopt;
    checkMemoryBudget(1, estimateFor(workspace, count->approximate).total(),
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
    const RunMemoryEstimate estimate = estimateFor(workspace, patterns);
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
