#include "script_size.h"

#include "trees/tree_count.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace lorimel::cli {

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

} // namespace lorimel::cli
