#pragma once

#include "expressions/expression_builder.h"
#include "model/mechanism_graph.h"
#include "trees/in_tree_enumerator.h"

#include <cstdint>
#include <vector>

namespace lorimel {

// The directed route computed the literal way, materialised: every in-tree of every state from
// forEachInTree, its factors in the order of treeFactorOrder. Only the tests and benchmarks use
// it, to check and measure the streamed directed script against.

// The directions of an in-tree into `target` in the order its factors are written. The
// candidates are the directions of the tree's links that do not leave the target (ascending link
// order, each link's directions in the order the file first gives them), and directTowardState
// chooses from them; where a link listed one way only stops that procedure (a state attached
// with no candidate leaving it), the directions it has not chosen follow one at a time, each time
// the first in ascending link order that leads into the target or into a state already attached.
std::vector<const GraphDirection*> treeFactorOrder(const MechanismGraph& graph, const InTree& tree,
                                                   std::int32_t target);

// One entry per state 1..n: the Terms of its in-trees, in ascending lexicographic order of their
// link numbers. Raises MemoryBudgetExceeded when the Terms would not fit in memory.
StateTerms literalDirectedTerms(const MechanismGraph& graph);

} // namespace lorimel
