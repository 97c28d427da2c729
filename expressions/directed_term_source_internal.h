#pragma once

// What the directed route's sources of terms share: each thread's scratch for the Terms of the
// trees it directs, and the base that holds the graph's directions and that scratch. Internal
// to the expressions target: ListedTerms (directed_listed_terms_internal.h) and SearchedTerms
// (directed_searched_terms_internal.h) derive from it.

#include "directed_fallback_order_internal.h"
#include "term_source.h"

#include "model/mechanism_graph.h"
#include "patterns/pattern.h"
#include "support/worker_scratch.h"
#include "trees/in_tree_order.h"
#include "trees/term.h"
#include "trees/tree_director.h"

#include <cstddef>
#include <cstdint>

namespace lorimel::directed_terms {

// The message of MemoryBudgetExceeded where the directed route's trees do not fit.
inline constexpr const char* tooManyTrees =
    "the mechanism has too many trees for this machine's memory";

// The bytes one in-tree takes in a list of them: a byte or two a link, and its orientation.
long double listedTreeBytes(const MechanismGraph& graph);

// Trees per piece of a numerator: few enough that the `work` (trees to direct, in all) makes
// some 64 pieces, and no more than the memory of the pieces in flight allows terms of
// `longestTerm` bytes.
std::size_t treesPerPieceFor(std::size_t work, long double longestTerm);

// One thread's scratch for the Terms of the trees it directs.
struct TermScratch {
    // `byPosition`: the graph's directions by link position + 1; both must outlive the scratch.
    TermScratch(const MechanismGraph& graph, const LinkDirections& byPosition);

    // The Term of an in-tree into `target`, its factors in the order TreeDirector chooses them,
    // then in the fallback order (trees/tree_director.h, trees/in_tree_order.h). `orientation`,
    // where known, is visitInTrees'. Where every link goes both ways TreeDirector never stops
    // early, and its own masks are quicker. Inline: it runs once per tree.
    const Term& termOf(const PatternView& tree, std::int32_t target, bool bothWays,
                       const std::uint64_t* orientation) {
        if (!bothWays && tree.size() <= InTreeOrder::mostLinks) {
            return orientation != nullptr ? inTreeOrder.inTreeFactors(tree, target, *orientation)
                                          : inTreeOrder.inTreeFactors(tree, target);
        }
        if (const Term* term = director.termOf(tree, target))
            return *term;
        return fallback(tree, target, director.chosen());
    }

    InTreeOrder inTreeOrder;
    TreeDirector director;
    FallbackOrder fallback;
};

// The base of the directed route's sources of terms: the graph's directions by link position,
// the length of its longest term and the workers' scratch.
class DirectedTermSource : public TermSource {
public:
    // `graph` must outlive the source.
    explicit DirectedTermSource(const MechanismGraph& graph);

    std::size_t stateCount() const override {
        return static_cast<std::size_t>(graph_.stateCount());
    }
    long double longestTermBytes() const override { return longestTerm_; }
    void startWorkers(unsigned workers) override { scratch_.reset(workers); }

protected:
    // The scratch of `worker`, made on its first call.
    TermScratch& scratch(unsigned worker) { return scratch_.of(worker, graph_, byPosition_); }

    const MechanismGraph& graph_;
    // The directions of each link by its position + 1 in graph.links(), the numbers the trees
    // are held in.
    LinkDirections byPosition_;
    long double longestTerm_;

private:
    WorkerScratch<TermScratch> scratch_;
};

} // namespace lorimel::directed_terms
