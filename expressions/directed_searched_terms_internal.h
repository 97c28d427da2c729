#pragma once

// The terms of the in-trees that each state's search finds in parts as the writer's threads
// write them, holding no tree. Internal to the expressions target: DirectedExpressionBuilder
// follows this route for mid-sized graphs with one-way links.

#include "directed_term_source_internal.h"

#include "model/mechanism_graph.h"
#include "support/background_task.h"
#include "support/worker_scratch.h"
#include "trees/in_tree_enumerator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lorimel::directed_terms {

class PieceBounds;

// The terms of the in-trees that the search finds as it writes them. Each state's search comes
// in parts (inTreeParts) that the workers search, direct and print side by side. A thread of its
// own finds the states' parts in order, ahead of the workers, which start on the first state as
// soon as its parts are known (a worker that comes to a state before that thread does finds them
// itself). Each piece of work holds the parts whose first trees fall in its share of the state's
// trees. The numerator's pieces are still perPiece_ trees each, counted through the state's
// trees, as a list would cut them: a part's text begins, ends or holds pieces where its trees
// stand in that order, so it carries their starts and ends itself.
class SearchedTerms : public DirectedTermSource {
public:
    // `treesOf`: the in-trees into each state, exactly. `mostTrees`: the most trees of a part
    // that is more than one tree. `graph` must outlive the terms.
    SearchedTerms(const MechanismGraph& graph, std::vector<std::uint64_t> treesOf,
                  std::uint64_t mostTrees);
    // Stops the finder; finder_, the last member, waits for it before the rest goes.
    ~SearchedTerms() override;
    SearchedTerms(const SearchedTerms&) = delete;
    SearchedTerms& operator=(const SearchedTerms&) = delete;

    std::size_t pieceCount(std::size_t state) const override {
        return static_cast<std::size_t>(
            std::max<std::uint64_t>(1, (treesOf_[state - 1] + mostTrees_ - 1) / mostTrees_));
    }
    std::size_t workSize() const override { return work_; }
    bool writesPieceBounds() const override { return true; }
    // Starts the finder too, when there is more than one worker.
    void startWorkers(unsigned workers) override;
    void writePiece(std::size_t state, std::size_t share, unsigned worker,
                    const ScriptPrinter& printer, std::string& text) override;

private:
    // A state's parts, and where each part's trees start among the state's, then their end.
    struct StateParts {
        std::once_flag found;
        std::vector<InTreePart> parts;
        std::vector<std::uint64_t> firstTree;
    };

    // The parts of `state`, found on the first call for it, by the finder or by a worker.
    const StateParts& partsOf(std::size_t state);
    // Searches, directs and prints the trees of one part of `state`, with the starts and ends of
    // the numerator's pieces that fall in it.
    void writePart(std::size_t state, std::size_t part, unsigned worker,
                   const ScriptPrinter& printer, std::string& text);

    std::vector<std::uint64_t> treesOf_;
    std::uint64_t mostTrees_;
    std::vector<StateParts> partsOf_; // by state - 1, as the finder or a worker comes to them
    std::atomic<bool> stopFinding_{false};
    std::size_t work_ = 0;
    std::size_t perPiece_ = 1;
    WorkerScratch<PieceBounds> bounds_;
    BackgroundTask finder_; // last: ended before the members it reads go
};

// The searched route's source of terms for graphs whose in-trees `counts` counted, by state - 1:
// the exact number of each state's in-trees, and the size of the parts its search comes in.
// Raises MemoryBudgetExceeded where the trees could not be listed within the memory budget: a
// script of that many is larger still, and a caller that holds it (the window's panel) could not.
SearchedTerms searchedTerms(const MechanismGraph& graph, const std::vector<long double>& counts);

} // namespace lorimel::directed_terms
