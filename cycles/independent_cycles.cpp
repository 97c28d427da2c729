/*
 * Lays a breadth-first spanning forest over the graph's states, then turns each link left outside
 * it into one cycle by climbing parent states from both ends until the two paths meet. The marking
 * step finds those cycles again in a longer list by comparing state sequences, so both lists must
 * use the same canonical form and the longer one must be sorted by states. States count from 1:
 * adjacency lists are indexed by state - 1, while the forest arrays leave slot 0 unused.
 */
#include "independent_cycles.h"

#include "state_neighbours.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lorimel {

namespace {

bool statesBefore(const Cycle& x, const Cycle& y) {
    return x.states < y.states;
}

} // namespace

std::vector<Cycle> independentCycles(const MechanismGraph& graph) {
    const auto stateCount = static_cast<std::size_t>(graph.stateCount());
    const std::vector<GraphLink>& links = graph.links();
    // Each state's links in ascending link number: the order of links().
    std::vector<std::vector<Neighbour>> byNumber(stateCount);
    for (std::size_t position = 0; position < links.size(); ++position) {
        byNumber[static_cast<std::size_t>(links[position].lowerState - 1)].push_back(
            {links[position].upperState, position});
        byNumber[static_cast<std::size_t>(links[position].upperState - 1)].push_back(
            {links[position].lowerState, position});
    }

    // The forest: each state's parent (0 at a root) and depth, and which links it holds.
    std::vector<std::int32_t> parent(stateCount + 1, 0);
    std::vector<std::size_t> depth(stateCount + 1, 0);
    std::vector<char> reached(stateCount + 1, 0);
    std::vector<char> inForest(links.size(), 0);
    std::vector<std::int32_t> queue;
    for (std::size_t root = 1; root <= stateCount; ++root) {
        if (reached[root])
            continue;
        reached[root] = 1;
        queue.assign(1, static_cast<std::int32_t>(root));
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::int32_t state = queue[head];
            for (const Neighbour& next : byNumber[static_cast<std::size_t>(state - 1)]) {
                const auto index = static_cast<std::size_t>(next.state);
                if (reached[index])
                    continue;
                // Set when the state is queued, not when it is taken out, so that it enters the
                // queue once and keeps a single parent.
                reached[index] = 1;
                parent[index] = state;
                depth[index] = depth[static_cast<std::size_t>(state)] + 1;
                inForest[next.link] = 1;
                queue.push_back(next.state);
            }
        }
    }

    const std::vector<std::vector<Neighbour>> neighbours = stateNeighbours(graph);
    std::vector<Cycle> cycles;
    for (std::size_t position = 0; position < links.size(); ++position) {
        if (inForest[position])
            continue;
        // Up from both ends to the state where their paths to the root meet.
        std::vector<std::int32_t> fromLower{links[position].lowerState};
        std::vector<std::int32_t> fromUpper{links[position].upperState};
        auto up = [&](std::vector<std::int32_t>& path) {
            path.push_back(parent[static_cast<std::size_t>(path.back())]);
        };
        // The deeper end climbs first, because the lockstep climb below meets only from equal
        // depths. A link's two states lie in the same tree, so the paths join at its root at the
        // latest.
        while (depth[static_cast<std::size_t>(fromLower.back())] >
               depth[static_cast<std::size_t>(fromUpper.back())])
            up(fromLower);
        while (depth[static_cast<std::size_t>(fromUpper.back())] >
               depth[static_cast<std::size_t>(fromLower.back())])
            up(fromUpper);
        while (fromLower.back() != fromUpper.back()) {
            up(fromLower);
            up(fromUpper);
        }
        Cycle cycle;
        cycle.independent = true;
        cycle.states = std::move(fromLower);
        // Both paths end in the meeting state, so its second copy is skipped. With forest links
        // 1-2 and 1-3, link 2-3 gives the paths 2 1 and 3 1, joined as 2 1 3.
        cycle.states.insert(cycle.states.end(), fromUpper.rbegin() + 1, fromUpper.rend());
        canonicalCycleOrder(cycle.states);
        // Follows the final order of the states, so it has to come after the reordering; the
        // modulo closes the last state back to the first.
        for (std::size_t i = 0; i < cycle.states.size(); ++i)
            cycle.links.push_back(linkBetween(neighbours, cycle.states[i],
                                              cycle.states[(i + 1) % cycle.states.size()]));
        cycles.push_back(std::move(cycle));
    }
    std::sort(cycles.begin(), cycles.end(), statesBefore);
    return cycles;
}

void markIndependent(std::vector<Cycle>& cycles, const std::vector<Cycle>& independent) {
    for (const Cycle& wanted : independent) {
        // lower_bound returns the first cycle not before the wanted one, which may be a different
        // cycle when the list was cut short, hence the equality test.
        const auto found = std::lower_bound(cycles.begin(), cycles.end(), wanted, statesBefore);
        if (found != cycles.end() && found->states == wanted.states)
            found->independent = true;
    }
}

} // namespace lorimel
