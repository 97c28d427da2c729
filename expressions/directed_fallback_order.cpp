/*
 * Orders the factors of one in-tree so that each one after the chosen directions attaches a state
 * to a parent already attached. A call takes the chosen directions, hangs the tree's links from
 * the target, then lets a min-heap of links pick the rest. The scratch members carry over between
 * calls, so a call ends by restoring the empty state that the next one relies on.
 */
#include "directed_fallback_order_internal.h"

#include <algorithm>

namespace lorimel::directed_terms {

FallbackOrder::FallbackOrder(const MechanismGraph& graph)
    : graph_(graph), attached_(static_cast<std::size_t>(graph.stateCount()) + 1, 0),
      childLinks_(attached_.size()) {}

const Term& FallbackOrder::operator()(PatternView tree, std::int32_t target,
                                      const std::vector<const LinkDirection*>& chosen) {
    factors_.clear();
    for (const LinkDirection* direction : chosen) {
        factors_.push_back(direction->factor);
        attached_[static_cast<std::size_t>(direction->from)] = 1;
    }
    // The tree read toward the target: the links at each state, then a walk from it.
    for (const std::int32_t link : tree) {
        const GraphLink& graphLink = graph_.links()[static_cast<std::size_t>(link - 1)];
        childLinks_[static_cast<std::size_t>(graphLink.lowerState)].push_back(link);
        childLinks_[static_cast<std::size_t>(graphLink.upperState)].push_back(link);
    }
    // A state's links lead to its children once the link to its parent is dropped.
    walk_.assign(1, target);
    // The walk grows while it is read, hence the index and the copied state: push_back may move
    // the elements.
    for (std::size_t w = 0; w < walk_.size(); ++w) {
        const std::int32_t state = walk_[w];
        for (const std::int32_t link : childLinks_[static_cast<std::size_t>(state)]) {
            const std::int32_t child = other(link, state);
            auto& back = childLinks_[static_cast<std::size_t>(child)];
            // Without this the walk would step back from the child to its parent. The find
            // succeeds because the link was entered at both its ends.
            back.erase(std::find(back.begin(), back.end(), link));
            walk_.push_back(child);
        }
    }
    // Eligible: a link whose child is not attached and whose parent is the target or
    // attached. The lowest link first.
    for (const std::int32_t state : walk_) {
        if (state == target || attached_[static_cast<std::size_t>(state)] != 0)
            pushChildren(state);
    }
    // With links 1 (states 1-2), 2 (2-3) and 3 (1-4), target 1 and nothing chosen, the heap starts
    // with 1 and 3. Taking 1 adds 2, which goes before 3, so the order is 1, 2, 3 and not level by
    // level.
    while (!eligible_.empty()) {
        const std::int32_t link = eligible_.top().first;
        const std::int32_t child = eligible_.top().second;
        eligible_.pop();
        factors_.push_back(
            leavingDirection(graph_.links()[static_cast<std::size_t>(link - 1)], child).factor);
        attached_[static_cast<std::size_t>(child)] = 1;
        pushChildren(child);
    }
    for (const std::int32_t state : walk_) {
        attached_[static_cast<std::size_t>(state)] = 0;
        childLinks_[static_cast<std::size_t>(state)].clear();
    }
    return factors_;
}

// For a one-way link front and back are the same element, so the caller must pass the state that
// it leaves.
const GraphDirection& FallbackOrder::leavingDirection(const GraphLink& link, std::int32_t state) {
    return link.directions.front().step.from == state ? link.directions.front()
                                                      : link.directions.back();
}

std::int32_t FallbackOrder::other(std::int32_t link, std::int32_t state) const {
    const GraphLink& graphLink = graph_.links()[static_cast<std::size_t>(link - 1)];
    return graphLink.lowerState == state ? graphLink.upperState : graphLink.lowerState;
}

void FallbackOrder::pushChildren(std::int32_t state) {
    for (const std::int32_t link : childLinks_[static_cast<std::size_t>(state)]) {
        const std::int32_t child = other(link, state);
        if (attached_[static_cast<std::size_t>(child)] == 0)
            eligible_.push({link, child});
    }
}

} // namespace lorimel::directed_terms
