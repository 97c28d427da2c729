#pragma once

#include "byte_sink.h"
#include "model/mechanism_graph.h"
#include "model/transition.h"

#include <cstdint>
#include <optional>

namespace lorimel {

class ScriptPrinter;

// Builds the script `Expression(K)` of any mechanism, one-way steps included, from the directed
// tree theorem: the numerator of state t is the sum, over every in-tree into t, of the product of
// the rate constants of its directions. A state that no tree leads into has the numerator 0.
//
// The Terms of a state stand in ascending lexicographic order of their trees' link numbers. A
// Term's factors attach the tree's states to the target: first the target's children in link
// order, then, again and again, the children of the attached state whose lowest link down comes
// first (TreeDirector, trees/tree_director.h). Where a one-way link stops that early, the rest
// come one at a time, each the lowest link into the target or an attached state (InTreeOrder,
// trees/in_tree_order.h). So for a mechanism whose steps are all listed in both directions the
// script equals ExpressionBuilder's byte for byte.
class DirectedExpressionBuilder {
public:
    // `transitions` must be numbered and outlive the builder, which builds its own graph.
    DirectedExpressionBuilder(const TransitionList& transitions, std::int32_t stateCount);
    // Reads the graph built at Open, which must be that of `transitions` and outlive the builder.
    DirectedExpressionBuilder(const MechanismGraph& graph, const TransitionList& transitions);

    const MechanismGraph& graph() const { return graph_; }

    // The most threads writeScript uses for a large run: 1 keeps it on the calling thread;
    // 0, the default, takes as many as the machine has, up to eight. A search in parts on
    // several threads has one more, which cuts the states' searches into parts ahead of them.
    void setThreadLimit(unsigned limit) { threadLimit_ = limit; }

    // Writes the whole script to `sink`, state by state as its terms are made, without holding
    // them all, on several threads. It follows the route chooseStateTreeRoute
    // (trees/tree_route.h) picks: the spanning trees listed once and directed toward each
    // state, or kept for each state where they lead into it; each state's in-tree search in
    // parts, holding no tree; or each state's in-trees listed first. Raises
    // MemoryBudgetExceeded when the trees could not be listed within the memory budget; a
    // failing sink's std::system_error stops the work and passes on.
    void writeScript(ByteSink& sink) const;
    // The same in the language and shape of `printer`.
    void writeScript(ByteSink& sink, const ScriptPrinter& printer) const;

private:
    std::optional<MechanismGraph> ownGraph_;
    const MechanismGraph& graph_;
    const TransitionList& transitions_;
    unsigned threadLimit_ = 0;
};

} // namespace lorimel
