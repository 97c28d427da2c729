#pragma once

#include "expression_builder.h"
#include "in_tree_enumerator.h"
#include "transition_graph.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace lorimel {

// Builds the script `Expression(K)` of any mechanism, one-way steps included, from the directed
// tree theorem: the numerator of state t is the sum, over every in-tree into t, of the product of
// the rate constants of its directions. A state that no tree leads into has the numerator 0.
//
// The Terms of a state stand in ascending lexicographic order of their trees' link numbers, and
// the factors of a Term in the order of treeFactorOrder, so that for a mechanism whose steps are
// all listed in both directions the script equals ExpressionBuilder's byte for byte.
class DirectedExpressionBuilder {
public:
    // `transitions` must be numbered and outlive the builder.
    DirectedExpressionBuilder(const TransitionList& transitions, std::int32_t stateCount);

    const TransitionGraph& graph() const { return graph_; }

    // One entry per state 1..n. Raises MemoryBudgetExceeded when the trees would not fit in
    // memory.
    StateTerms stateTerms() const;

    void writeScript(ScriptSink& sink) const;
    // The same in the language and shape of `printer`.
    void writeScript(ScriptSink& sink, const ScriptPrinter& printer) const;
    void writeScript(std::wostream& out) const;
    // Empties the string stream and its error state first, so that it holds only the script.
    void writeScript(std::wostringstream& out) const;

private:
    const TransitionList& transitions_;
    TransitionGraph graph_;
};

// The directions of an in-tree into `target` in the order its factors are written. The
// candidates are the directions of the tree's links that do not leave the target (ascending link
// order, each link's directions in the order the file first gives them), and directTowardState
// chooses from them; where a link listed one way only stops that procedure (a state attached
// with no candidate leaving it), the directions it has not chosen follow one at a time, each time
// the first in ascending link order that leads into the target or into a state already attached.
std::vector<const GraphDirection*> treeFactorOrder(const TransitionGraph& graph, const InTree& tree,
                                                   std::int32_t target);

} // namespace lorimel
