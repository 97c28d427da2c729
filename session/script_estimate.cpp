#include "script_estimate.h"

#include "expressions/expression_builder.h"
#include "patterns/pattern_view.h"
#include "trees/tree_count.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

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

} // namespace

// The pattern text's lines and the script's terms, one of each per pattern and state, from the
// mean sizes of the link numbers and the factors.
RunMemoryEstimate estimateRunMemory(const Workspace& workspace, long double patterns) {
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

std::optional<RunMemoryEstimate> estimateRunMemory(const Workspace& workspace) {
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return std::nullopt;
    return estimateRunMemory(workspace, count->approximate);
}

long double runBytesPerPattern(const Workspace& workspace, bool holdsScript) {
    const auto n = static_cast<long double>(workspace.linkMatrix.size());
    std::int32_t largestLink = 0;
    for (const Transition& transition : workspace.transitionList)
        largestLink = std::max(largestLink, transition.link);
    long double bytesPerPattern = (n - 1) * static_cast<long double>(widthOf(largestLink));
    if (holdsScript)
        bytesPerPattern += scriptCharactersPerPattern(workspace) * sizeof(wchar_t);
    return bytesPerPattern;
}

// A factor is the name of a direction's transition, or the sum of the names of all its
// parallel ones: the average factor is the names' bytes over the directions, not over the lines.
long double scriptCharactersPerPattern(const Workspace& workspace) {
    const auto n = static_cast<long double>(workspace.linkMatrix.size());
    long double nameBytes = 0;
    std::set<std::pair<std::int32_t, std::int32_t>> directions;
    for (const Transition& transition : workspace.transitionList) {
        nameBytes += static_cast<long double>(transition.rateName.size()) + 1;
        directions.emplace(transition.fromState, transition.toState);
    }
    const auto factors = static_cast<long double>(std::max<std::size_t>(directions.size(), 1));
    return n * std::max<long double>(n - 1, 1) * (nameBytes / factors + 2);
}

namespace {

using StatePair = std::pair<std::size_t, std::size_t>; // states from 0, the smaller first

// The bytes of each direction's factor: its one name, or "(a+b)" for parallel transitions.
// Transitions with a state outside 1..n take no part, as in the script.
std::map<std::pair<std::size_t, std::size_t>, long double>
factorBytes(const TransitionList& transitions, std::size_t n) {
    std::map<std::pair<std::size_t, std::size_t>, std::pair<long double, int>> names;
    auto isState = [&](std::int32_t state) {
        return state >= 1 && static_cast<std::size_t>(state) <= n;
    };
    for (const Transition& transition : transitions) {
        if (transition.fromState == transition.toState || !isState(transition.fromState) ||
            !isState(transition.toState))
            continue;
        auto& [bytes, count] = names[{static_cast<std::size_t>(transition.fromState - 1),
                                      static_cast<std::size_t>(transition.toState - 1)}];
        bytes += static_cast<long double>(transition.rateName.size());
        ++count;
    }
    std::map<std::pair<std::size_t, std::size_t>, long double> factors;
    for (const auto& [direction, sum] : names)
        factors[direction] = sum.second == 1 ? sum.first : sum.first + 2 + (sum.second - 1);
    return factors;
}

} // namespace

std::optional<ScriptSize> leastScriptSize(const Workspace& workspace) {
    const std::size_t n = workspace.linkMatrix.size();
    if (n < 2 || workspace.transitionList.empty())
        return std::nullopt;
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return std::nullopt;
    const auto factors = factorBytes(workspace.transitionList, workspace.linkMatrix.size());
    std::vector<StatePair> links;
    for (const auto& [direction, bytes] : factors)
        if (direction.first < direction.second)
            links.push_back(direction);
    // The factor bytes summed over all trees: each link as often as trees hold it, with the
    // shorter of its two directions (a term reads each link toward its state).
    long double factorBytesPerTree = 0;
    const std::vector<long double> shares = spanningTreeShares(n, links);
    for (std::size_t k = 0; k < links.size(); ++k) {
        const StatePair& link = links[k];
        const long double share = shares[k];
        const auto reverse = factors.find({link.second, link.first});
        const long double shorter = reverse == factors.end()
                                        ? factors.at(link)
                                        : std::min(factors.at(link), reverse->second);
        factorBytesPerTree += share * shorter;
    }
    const auto states = static_cast<long double>(n);
    const long double trees = count->approximate;
    // Per state: every tree's factors, its n - 2 '*', and " + " between terms.
    const long double perState = trees * (factorBytesPerTree + (states - 2)) + (trees - 1) * 3;
    return ScriptSize{states * perState, count->decimal, "patterns"};
}

namespace {

// Beyond this many states the n determinants and inverses (n^4 steps) are no longer quick.
constexpr std::size_t countedDirectedStates = 100;

} // namespace

std::optional<ScriptSize> leastDirectedScriptSize(const Workspace& workspace) {
    const std::size_t n = workspace.linkMatrix.size();
    if (n < 2 || n > countedDirectedStates || workspace.transitionList.empty())
        return std::nullopt;
    const auto factors = factorBytes(workspace.transitionList, workspace.linkMatrix.size());
    const auto states = static_cast<long double>(n);
    // The directions, one unit each, and their factors' bytes.
    std::vector<StatePair> directions;
    std::vector<long double> factorOf;
    for (const auto& [direction, factor] : factors) {
        directions.push_back(direction);
        factorOf.push_back(factor);
    }
    long double bytes = 0;
    long double allTrees = 0;
    for (std::size_t target = 0; target < n; ++target) {
        const InTreeShares inTrees = inTreeShares(n, target, directions);
        const long double trees = inTrees.trees;
        if (trees < 1)
            continue;
        // The factor bytes of the in-trees that hold each direction.
        long double factorBytesOfTrees = 0;
        for (std::size_t k = 0; k < directions.size(); ++k) {
            if (directions[k].first != target)
                factorBytesOfTrees += inTrees.shares[k] * factorOf[k];
        }
        allTrees += trees;
        bytes += trees * (factorBytesOfTrees + (states - 2)) + (trees - 1) * 3;
    }
    char decimal[64];
    std::snprintf(decimal, sizeof decimal, "%.0Lf", allTrees);
    return ScriptSize{bytes, decimal, "in-trees"};
}

} // namespace lorimel
