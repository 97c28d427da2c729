/*
 * Builds a dense matrix of rates from the mechanism graph and finds the steady-state fractions it
 * leads to. steadyState treats each positive rate between two states as an arc, groups the states
 * into strongly connected components and keeps as closed classes those that no arc leaves. With
 * exactly one closed class it solves for the fractions by elimination; otherwise it returns the
 * classes and leaves fractions empty, so callers have to look at closedClasses first.
 */
#include "steady_state.h"

#include "model/memory_budget.h"
#include "model/text_bytes.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lorimel {

namespace {

// Larger than any state index or visiting number, so it can mark an empty entry in order,
// component and classOfComponent.
constexpr std::size_t unvisited = static_cast<std::size_t>(-1);

// The strongly connected components of the rate graph, by Tarjan's algorithm without recursion.
// Returns the component of every state.
std::vector<std::size_t> components(const std::vector<std::vector<std::size_t>>& next,
                                    std::size_t& count) {
    const std::size_t n = next.size();
    std::vector<std::size_t> component(n, unvisited), order(n, unvisited), low(n, 0);
    std::vector<std::size_t> stack;
    std::vector<char> onStack(n, 0);
    std::vector<std::pair<std::size_t, std::size_t>> calls; // state, next arc to follow
    std::size_t visited = 0;
    count = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (order[root] != unvisited)
            continue;
        calls.push_back({root, 0});
        while (!calls.empty()) {
            auto& [state, arc] = calls.back();
            if (arc == 0 && order[state] == unvisited) {
                order[state] = low[state] = visited++;
                stack.push_back(state);
                onStack[state] = 1;
            }
            if (arc < next[state].size()) {
                // arc moves on before the push below, which may reallocate calls and leave state
                // and arc dangling; the continue keeps them from being used again.
                const std::size_t to = next[state][arc++];
                if (order[to] == unvisited)
                    calls.push_back({to, 0});
                else if (onStack[to] != 0)
                    low[state] = std::min(low[state], order[to]);
                continue;
            }
            // Copied because pop_back ends the life of the entry that state refers to.
            const std::size_t done = state;
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
            // When the two are equal, done reaches no earlier state still on the stack, so it and
            // all above it form one component. For arcs 0 to 1, 1 to 0 and 1 to 2, {2} becomes
            // component 0 and {0, 1} component 1.
            if (low[done] == order[done]) {
                std::size_t member = 0;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = 0;
                    component[member] = count;
                } while (member != done);
                ++count;
            }
        }
    }
    return component;
}

} // namespace

RateMatrix rateMatrix(const MechanismGraph& graph, const TransitionList& transitions,
                      const std::map<std::string, long double, std::less<>>& valueOfName) {
    const auto n = static_cast<std::size_t>(graph.stateCount());
    // Room for two matrices: steadyState makes a second one, as large as this when the closed
    // class holds every state.
    checkMemoryBudget(static_cast<long double>(n) * static_cast<long double>(n),
                      sizeof(long double) * 2,
                      "the mechanism has too many states for a dense rate matrix");
    RateMatrix rates(n, std::vector<long double>(n, 0.0L));
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions) {
            // States count from 1 and the matrix from 0. Parallel transitions add up: rates 2 and
            // 3 from state 1 to 2 make rates[0][1] 5.
            long double& rate = rates[static_cast<std::size_t>(direction.step.from - 1)]
                                     [static_cast<std::size_t>(direction.step.to - 1)];
            for (std::size_t position : direction.transitions) {
                auto value = valueOfName.find(untilNul(transitions[position].rateName));
                if (value != valueOfName.end())
                    rate += value->second;
            }
        }
    }
    return rates;
}

SteadyState steadyState(const RateMatrix& rates) {
    const std::size_t n = rates.size();
    std::vector<std::vector<std::size_t>> next(n);
    for (std::size_t from = 0; from < n; ++from) {
        for (std::size_t to = 0; to < n; ++to) {
            if (to != from && rates[from][to] > 0)
                next[from].push_back(to);
        }
    }
    std::size_t count = 0;
    const std::vector<std::size_t> component = components(next, count);
    std::vector<char> leaves(count, 0);
    for (std::size_t from = 0; from < n; ++from) {
        for (std::size_t to : next[from]) {
            if (component[to] != component[from])
                leaves[component[from]] = 1;
        }
    }

    SteadyState result;
    std::vector<std::size_t> classOfComponent(count, unvisited);
    for (std::size_t state = 0; state < n; ++state) {
        const std::size_t c = component[state];
        if (leaves[c] != 0)
            continue;
        if (classOfComponent[c] == unvisited) {
            classOfComponent[c] = result.closedClasses.size();
            result.closedClasses.emplace_back();
        }
        result.closedClasses[classOfComponent[c]].push_back(static_cast<std::int32_t>(state + 1));
    }
    if (result.closedClasses.size() != 1)
        return result;

    // Grassmann-Taksar-Heyman: eliminate the states of the class from the last, folding the
    // paths through each into the rates among the others, then build the fractions back up.
    const std::vector<std::int32_t>& members = result.closedClasses.front();
    const std::size_t size = members.size();
    std::vector<std::vector<long double>> q(size, std::vector<long double>(size, 0.0L));
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = 0; j < size; ++j) {
            if (i != j)
                q[i][j] = rates[static_cast<std::size_t>(members[i] - 1)]
                               [static_cast<std::size_t>(members[j] - 1)];
        }
    }
    // Two states with rate 2 from first to second and 3 back: out is 3, q[0][1] becomes 2/3, p is
    // 1 and 2/3, and the fractions are 0.6 and 0.4. out is above 0 because the class is strongly
    // connected, and no step subtracts, which keeps small fractions accurate.
    for (std::size_t k = size; k-- > 1;) {
        long double out = 0;
        for (std::size_t j = 0; j < k; ++j)
            out += q[k][j];
        for (std::size_t i = 0; i < k; ++i)
            q[i][k] /= out;
        for (std::size_t i = 0; i < k; ++i) {
            if (q[i][k] == 0)
                continue;
            for (std::size_t j = 0; j < k; ++j) {
                // A path from i through k back to i changes nothing, so the diagonal stays 0.
                if (j != i)
                    q[i][j] += q[i][k] * q[k][j];
            }
        }
    }
    std::vector<long double> p(size, 0.0L);
    p[0] = 1;
    long double total = 1;
    for (std::size_t j = 1; j < size; ++j) {
        // Column j was last changed when j was eliminated, so it holds the rates into j already
        // divided by the rate out of j.
        for (std::size_t i = 0; i < j; ++i)
            p[j] += p[i] * q[i][j];
        total += p[j];
    }
    // States outside the closed class keep 0, since they drain into it.
    result.fractions.assign(n, 0.0L);
    for (std::size_t i = 0; i < size; ++i)
        result.fractions[static_cast<std::size_t>(members[i] - 1)] = p[i] / total;
    return result;
}

} // namespace lorimel
