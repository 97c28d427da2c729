#pragma once

// The terms of trees listed before the writing: the spanning trees, directed toward every state
// or kept where they lead into it, or the in-trees of each state. Internal to the expressions
// target: DirectedExpressionBuilder lists the trees by the route it follows.

#include "directed_term_source_internal.h"

#include "model/mechanism_graph.h"
#include "patterns/pattern.h"
#include "patterns/pattern_generator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lorimel::directed_terms {

// The spanning trees of the graph's links, which are the in-trees of every state when every link
// goes both ways: in ascending lexicographic order, each link as its position + 1. The generator
// holds them.
PatternGenerator spanningTrees(const MechanismGraph& graph);

// For each of the spanning trees `trees`, the states into which it is an in-tree, bit s - 1 for
// state s (up to 64 states). Raises MemoryBudgetExceeded when a word per tree does not fit.
std::vector<std::uint64_t> treeTargets(const MechanismGraph& graph, const PatternList& trees);

// The in-trees of every state, by state - 1, listed on up to `threadLimit` threads
// (scriptThreads), for graphs past StateTreeRoute::mostCountedStates states, whose trees are not
// counted before. Raises MemoryBudgetExceeded as soon as the lists outgrow the memory budget.
std::vector<PatternList> inTreesOfEveryState(const MechanismGraph& graph, unsigned threadLimit);

// The terms of listed trees: one list of spanning trees shared by every state (each of its trees
// an in-tree into every state, or into those its targets say), or a list for each state of its
// own in-trees. Each piece directs perPiece_ trees of a list.
class ListedTerms : public DirectedTermSource {
public:
    // `treesOf` by state - 1; `bothWays`: whether every link goes both ways. `targets`, when
    // given, holds for each tree of one list shared by every state the states into which it is
    // an in-tree (treeTargets). The lists, the targets and `graph` must outlive the terms.
    ListedTerms(const MechanismGraph& graph, std::vector<const PatternList*> treesOf, bool bothWays,
                const std::vector<std::uint64_t>* targets = nullptr);

    std::size_t pieceCount(std::size_t state) const override {
        return std::max<std::size_t>(1, (treesOf_[state - 1]->size() + perPiece_ - 1) / perPiece_);
    }
    std::size_t workSize() const override { return work_; }
    void writePiece(std::size_t state, std::size_t piece, unsigned worker,
                    const ScriptPrinter& printer, std::string& text) override;

private:
    std::vector<const PatternList*> treesOf_;
    const std::vector<std::uint64_t>* targets_;
    bool bothWays_;
    std::size_t work_ = 0;
    std::size_t perPiece_ = 1;
};

} // namespace lorimel::directed_terms
