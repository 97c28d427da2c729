#include "script_size.h"

#include "patterns/spanning_tree_count.h"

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

// Inverts `m` (n x n) in place by Gauss-Jordan with partial pivoting; returns its determinant,
// 0 (and `m` undefined) when it is singular.
long double invert(std::vector<long double>& m, std::size_t n) {
    std::vector<long double> inverse(n * n, 0);
    for (std::size_t k = 0; k < n; ++k)
        inverse[k * n + k] = 1;
    long double determinant = 1;
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row)
            if (std::fabs(m[row * n + column]) > std::fabs(m[pivot * n + column]))
                pivot = row;
        if (std::fabs(m[pivot * n + column]) < 1e-12L)
            return 0;
        if (pivot != column) {
            determinant = -determinant;
            for (std::size_t k = 0; k < n; ++k) {
                std::swap(m[column * n + k], m[pivot * n + k]);
                std::swap(inverse[column * n + k], inverse[pivot * n + k]);
            }
        }
        const long double scale = m[column * n + column];
        determinant *= scale;
        for (std::size_t k = 0; k < n; ++k) {
            m[column * n + k] /= scale;
            inverse[column * n + k] /= scale;
        }
        for (std::size_t row = 0; row < n; ++row) {
            const long double factor = m[row * n + column];
            if (row == column || factor == 0)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                m[row * n + k] -= factor * m[column * n + k];
                inverse[row * n + k] -= factor * inverse[column * n + k];
            }
        }
    }
    m = std::move(inverse);
    return determinant;
}

// The effective resistance between the ends of every link, each link a unit resistor: the share
// of the spanning trees that hold the link. From the inverse of L + J/n (L the Laplacian),
// whose diagonal and off-diagonal entries give R(a, b) = M(a, a) + M(b, b) - 2 M(a, b).
std::map<StatePair, long double> linkShares(const std::vector<StatePair>& links, std::size_t n) {
    std::vector<long double> m(n * n, 1.0L / static_cast<long double>(n));
    for (const auto& [a, b] : links) {
        m[a * n + a] += 1;
        m[b * n + b] += 1;
        m[a * n + b] -= 1;
        m[b * n + a] -= 1;
    }
    // L + J/n is positive definite for a connected graph; for any other there are no trees and
    // the shares count for nothing.
    invert(m, n);
    std::map<StatePair, long double> shares;
    for (const auto& [a, b] : links)
        shares[{a, b}] =
            std::clamp<long double>(m[a * n + a] + m[b * n + b] - 2 * m[a * n + b], 0, 1);
    return shares;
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
    for (const auto& [link, share] : linkShares(links, n)) {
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
    long double bytes = 0;
    long double allTrees = 0;
    for (std::size_t target = 0; target < n; ++target) {
        // The out-degree Laplacian without the target's row and column, one unit per direction:
        // its determinant counts the in-trees toward the target.
        auto index = [&](std::size_t state) { return state < target ? state : state - 1; };
        const std::size_t size = n - 1;
        std::vector<long double> m(size * size, 0);
        for (const auto& [direction, factor] : factors) {
            const auto [from, to] = direction;
            if (from == target)
                continue;
            m[index(from) * size + index(from)] += 1;
            if (to != target)
                m[index(from) * size + index(to)] -= 1;
        }
        const long double trees = std::round(std::max<long double>(invert(m, size), 0));
        if (trees < 1)
            continue;
        // d(count)/d(weight of from -> to) = count * (inverse(from, from) - inverse(to, from)):
        // the in-trees that hold the direction.
        long double factorBytesOfTrees = 0;
        for (const auto& [direction, factor] : factors) {
            const auto [from, to] = direction;
            if (from == target)
                continue;
            long double share = m[index(from) * size + index(from)];
            if (to != target)
                share -= m[index(to) * size + index(from)];
            factorBytesOfTrees += std::clamp<long double>(share, 0, 1) * factor;
        }
        allTrees += trees;
        bytes += trees * (factorBytesOfTrees + (states - 2)) + (trees - 1) * 3;
    }
    char decimal[64];
    std::snprintf(decimal, sizeof decimal, "%.0Lf", allTrees);
    return ScriptSize{bytes, decimal, "in-trees"};
}

} // namespace lorimel::cli
