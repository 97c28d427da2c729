#include "cycle_search.h"

#include "state_neighbours.h"

#include <cstdint>

namespace lorimel {

namespace {

// The search from one start state at a time: the path from it, which states it holds, and the
// scratch of the reachability test.
class CycleSearcher {
public:
    CycleSearcher(const MechanismGraph& graph, std::size_t bound)
        : neighbours_(stateNeighbours(graph)), bound_(bound), onPath_(neighbours_.size() + 1, 0),
          seen_(neighbours_.size() + 1, 0), closing_(neighbours_.size() + 1, 0) {}

    CycleSearch run() {
        const auto states = static_cast<std::int32_t>(neighbours_.size());
        for (std::int32_t start = 1; start <= states && result_.complete; ++start)
            searchFrom(start);
        return std::move(result_);
    }

private:
    std::vector<Neighbour>& around(std::int32_t state) {
        return neighbours_[static_cast<std::size_t>(state - 1)];
    }

    // The cycles whose lowest state is `start`: paths start, second, ... over higher states
    // whose last state is a neighbour of start above `second`.
    void searchFrom(std::int32_t start) {
        start_ = start;
        path_.assign(1, start);
        onPath_[static_cast<std::size_t>(start)] = 1;
        for (const Neighbour& second : around(start)) {
            if (second.state <= start)
                continue;
            // The states that close a cycle of this second state: start's neighbours above it.
            for (const Neighbour& last : around(start))
                closing_[static_cast<std::size_t>(last.state)] = last.state > second.state;
            extend(second.state);
            if (!result_.complete)
                break;
        }
        for (const Neighbour& last : around(start))
            closing_[static_cast<std::size_t>(last.state)] = 0;
        onPath_[static_cast<std::size_t>(start)] = 0;
    }

    // Walks on from `state` when the path through it can still close, depth first, the
    // neighbours in ascending order; each frame keeps its next neighbour.
    void extend(std::int32_t state) {
        if (!canClose(state))
            return;
        struct Frame {
            std::int32_t state;
            std::size_t next;
        };
        std::vector<Frame> frames{{state, 0}};
        enter(state);
        while (!frames.empty() && result_.complete) {
            Frame& frame = frames.back();
            const std::vector<Neighbour>& list = around(frame.state);
            bool entered = false;
            while (frame.next < list.size()) {
                const std::int32_t next = list[frame.next++].state;
                if (next <= start_ || onPath_[static_cast<std::size_t>(next)] || !canClose(next))
                    continue;
                frames.push_back({next, 0});
                enter(next);
                entered = true;
                break;
            }
            if (!entered) {
                leave();
                frames.pop_back();
            }
        }
        while (path_.size() > 1)
            leave();
    }

    // Puts `state` on the path and records the cycle it closes, if any.
    void enter(std::int32_t state) {
        path_.push_back(state);
        onPath_[static_cast<std::size_t>(state)] = 1;
        if (path_.size() >= 3 && closing_[static_cast<std::size_t>(state)])
            record();
    }

    void leave() {
        onPath_[static_cast<std::size_t>(path_.back())] = 0;
        path_.pop_back();
    }

    void record() {
        if (result_.cycles.size() == bound_) {
            result_.complete = false;
            return;
        }
        Cycle cycle;
        cycle.states = path_;
        cycle.links.reserve(path_.size());
        for (std::size_t i = 0; i < path_.size(); ++i)
            cycle.links.push_back(
                linkBetween(neighbours_, path_[i], path_[(i + 1) % path_.size()]));
        result_.cycles.push_back(std::move(cycle));
    }

    // Whether a path from `state` over states above start and off the path (`state` itself
    // aside) reaches a closing state: only then does a cycle lie beyond it.
    bool canClose(std::int32_t state) {
        ++stamp_;
        queue_.assign(1, state);
        seen_[static_cast<std::size_t>(state)] = stamp_;
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const std::int32_t current = queue_[head];
            if (closing_[static_cast<std::size_t>(current)])
                return true;
            for (const Neighbour& next : around(current)) {
                const auto index = static_cast<std::size_t>(next.state);
                if (next.state <= start_ || onPath_[index] || seen_[index] == stamp_)
                    continue;
                seen_[index] = stamp_;
                queue_.push_back(next.state);
            }
        }
        return false;
    }

    std::vector<std::vector<Neighbour>> neighbours_;
    std::size_t bound_;
    CycleSearch result_;
    std::int32_t start_ = 0;
    std::vector<std::int32_t> path_;
    // By state (index 0 unused).
    std::vector<char> onPath_;
    std::vector<std::uint64_t> seen_;
    std::vector<char> closing_;
    std::uint64_t stamp_ = 0;
    std::vector<std::int32_t> queue_;
};

} // namespace

CycleSearch findCycles(const MechanismGraph& graph, std::size_t bound) {
    return CycleSearcher(graph, bound).run();
}

} // namespace lorimel
