#pragma once

// The factor order of an in-tree where TreeDirector's two-way walk stops early. Internal to the
// expressions target: TermScratch (directed_term_source_internal.h) holds one per thread.

#include "model/mechanism_graph.h"
#include "patterns/pattern.h"
#include "trees/term.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace lorimel::directed_terms {

// The factors of an in-tree where TreeDirector::termOf stops early: the directions it chose,
// then the others one at a time, each time the lowest link that leads into the target or into
// a state already attached. This is the fallback order of trees/in_tree_order.h, for trees past
// InTreeOrder::mostLinks links. Scratch for one thread.
class FallbackOrder {
public:
    // `graph` must outlive the order.
    explicit FallbackOrder(const MechanismGraph& graph);

    // The Term of `tree` into `target`, `chosen` (TreeDirector::chosen()) first. Valid until the
    // next call.
    const Term& operator()(PatternView tree, std::int32_t target,
                           const std::vector<const LinkDirection*>& chosen);

private:
    // The link's direction that leaves `state`, one of at most two.
    static const GraphDirection& leavingDirection(const GraphLink& link, std::int32_t state);
    // The state at the other end of `link` from `state`.
    std::int32_t other(std::int32_t link, std::int32_t state) const;
    // Makes eligible the links from `state` down to its children not yet attached.
    void pushChildren(std::int32_t state);

    const MechanismGraph& graph_;
    std::vector<char> attached_;
    std::vector<std::vector<std::int32_t>> childLinks_;
    std::vector<std::int32_t> walk_;
    using Entry = std::pair<std::int32_t, std::int32_t>; // link, child
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> eligible_;
    Term factors_;
};

} // namespace lorimel::directed_terms
