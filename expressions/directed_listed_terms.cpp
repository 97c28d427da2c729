#include "directed_listed_terms_internal.h"

#include "expression_script.h"
#include "model/memory_budget.h"
#include "piece_budget.h"
#include "support/parallel_for.h"
#include "support/worker_count.h"
#include "trees/in_tree_enumerator.h"
#include "trees/tree_count.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <utility>

namespace lorimel::directed_terms {

namespace {

// The most threads that find the targets of the spanning trees.
constexpr unsigned mostThreads = 8;
// How often the listing of a state's in-trees checks the size of the lists.
constexpr std::size_t treesPerCheck = 4096;

} // namespace

// The patterns of the links' symmetric matrix.
PatternGenerator spanningTrees(const MechanismGraph& graph) {
    const auto n = static_cast<std::size_t>(graph.stateCount());
    LinkMatrix matrix(n, std::vector<std::int32_t>(n, 0));
    for (std::size_t k = 0; k < graph.links().size(); ++k) {
        const GraphLink& link = graph.links()[k];
        const auto lower = static_cast<std::size_t>(link.lowerState - 1);
        const auto upper = static_cast<std::size_t>(link.upperState - 1);
        matrix[lower][upper] = matrix[upper][lower] = static_cast<std::int32_t>(k + 1);
    }
    PatternGenerator generator;
    generator.generate(matrix, estimatePatterns(matrix));
    return generator;
}

// Those toward which every link of the tree can be read. The number of links that cannot is
// counted once for one root and then moved across the tree, one link at a time.
std::vector<std::uint64_t> treeTargets(const MechanismGraph& graph, const PatternList& trees) {
    const auto n = static_cast<std::size_t>(graph.stateCount());
    checkMemoryBudget(static_cast<long double>(trees.size()), sizeof(std::uint64_t), tooManyTrees);
    // For each link position: its states, and whether it can be read from each of them.
    struct Ends {
        std::uint32_t lower, upper;
        std::uint8_t lacksUp, lacksDown; // 1 when lower -> upper (upper -> lower) is missing
    };
    std::vector<Ends> ends(graph.links().size());
    for (std::size_t k = 0; k < graph.links().size(); ++k) {
        const GraphLink& link = graph.links()[k];
        Ends& e = ends[k];
        e = {static_cast<std::uint32_t>(link.lowerState),
             static_cast<std::uint32_t>(link.upperState), 1, 1};
        for (const GraphDirection& direction : link.directions)
            (direction.step.from == link.lowerState ? e.lacksUp : e.lacksDown) = 0;
    }
    std::vector<std::uint64_t> targets(trees.size(), n == 1 ? 1 : 0);
    if (n <= 1)
        return targets;

    // One range of trees: the tree's links at each state as a linked list, a walk from state 1,
    // then the count of lacking directions moved from each state to its children.
    auto range = [&](std::size_t begin, std::size_t end) {
        const std::size_t none = ~std::size_t{0};
        std::vector<std::size_t> head(n + 1), next(2 * n), link(2 * n), order(n), parentLink(n + 1);
        std::vector<std::size_t> lacking(n + 1);
        for (std::size_t index = begin; index < end; ++index) {
            std::fill(head.begin(), head.end(), none);
            std::size_t slot = 0;
            for (const std::int32_t position : trees[index]) {
                const auto k = static_cast<std::size_t>(position - 1);
                for (const std::uint32_t state : {ends[k].lower, ends[k].upper}) {
                    link[slot] = k;
                    next[slot] = head[state];
                    head[state] = slot++;
                }
            }
            std::size_t walked = 1;
            order[0] = 1;
            parentLink[1] = none;
            std::size_t lackingAtRoot = 0;
            for (std::size_t o = 0; o < walked; ++o) {
                const std::size_t state = order[o];
                for (std::size_t at = head[state]; at != none; at = next[at]) {
                    const std::size_t k = link[at];
                    if (k == parentLink[state])
                        continue;
                    const bool fromLower = ends[k].lower == state;
                    const std::size_t child = fromLower ? ends[k].upper : ends[k].lower;
                    parentLink[child] = k;
                    // Toward the root the child's link is read from the child.
                    lackingAtRoot += fromLower ? ends[k].lacksDown : ends[k].lacksUp;
                    order[walked++] = child;
                }
            }
            lacking[1] = lackingAtRoot;
            std::uint64_t mask = lackingAtRoot == 0 ? 1 : 0;
            for (std::size_t o = 1; o < walked; ++o) {
                const std::size_t child = order[o];
                const Ends& e = ends[parentLink[child]];
                const bool childIsLower = e.lower == child;
                const std::size_t parent = childIsLower ? e.upper : e.lower;
                // Moving the root across the link turns that link alone.
                lacking[child] = lacking[parent] - (childIsLower ? e.lacksUp : e.lacksDown) +
                                 (childIsLower ? e.lacksDown : e.lacksUp);
                if (lacking[child] == 0)
                    mask |= std::uint64_t{1} << (child - 1);
            }
            targets[index] = mask;
        }
    };
    const unsigned threads = trees.size() < (1u << 15) ? 1u : workerThreads(mostThreads);
    const std::size_t share = (trees.size() + threads - 1) / threads;
    parallelFor(threads, threads, [&](std::size_t t, unsigned) {
        range(std::min(trees.size(), t * share), std::min(trees.size(), (t + 1) * share));
    });
    return targets;
}

std::vector<PatternList> inTreesOfEveryState(const MechanismGraph& graph, unsigned threadLimit) {
    const auto n = static_cast<std::size_t>(graph.stateCount());
    const long double bytesPerTree = listedTreeBytes(graph);
    std::vector<PatternList> listed(n);
    std::atomic<std::size_t> treesFound{0};
    const unsigned threads = scriptThreads(std::numeric_limits<std::size_t>::max(), threadLimit);
    parallelFor(n, threads, [&](std::size_t state, unsigned) {
        // Filled here and moved at the end: the lists of the result lie side by side, on cache
        // lines that other threads write too.
        PatternList trees;
        visitInTrees(
            graph, static_cast<std::int32_t>(state + 1), {}, [&](PatternView tree, std::uint64_t) {
                trees.push_back(tree);
                if (trees.size() % treesPerCheck == 0)
                    checkMemoryBudget(static_cast<long double>(treesFound += treesPerCheck),
                                      bytesPerTree, tooManyTrees);
            });
        listed[state] = std::move(trees);
    });
    return listed;
}

ListedTerms::ListedTerms(const MechanismGraph& graph, std::vector<const PatternList*> treesOf,
                         bool bothWays, const std::vector<std::uint64_t>* targets)
    : DirectedTermSource(graph), treesOf_(std::move(treesOf)), targets_(targets),
      bothWays_(bothWays) {
    for (const PatternList* trees : treesOf_)
        work_ += trees->size();
    perPiece_ = treesPerPieceFor(work_, longestTerm_);
    // A shared list's pieces hold about as many in-trees each, however few of its trees
    // lead into a state; never more trees than the memory of the pieces in flight allows
    // terms.
    if (targets_ != nullptr && !treesOf_.empty()) {
        std::size_t inTrees = 0;
        for (const std::uint64_t mask : *targets_)
            inTrees += static_cast<std::size_t>(std::popcount(mask));
        const std::size_t shared = treesOf_.front()->size();
        const std::size_t fitting = termsPerPieceWithin(std::max(shared, perPiece_), longestTerm_);
        perPiece_ = std::clamp<std::size_t>(perPiece_ * shared * treesOf_.size() /
                                                std::max<std::size_t>(inTrees, 1),
                                            perPiece_, std::max(fitting, perPiece_));
    }
}

void ListedTerms::writePiece(std::size_t state, std::size_t piece, unsigned worker,
                             const ScriptPrinter& printer, std::string& text) {
    const PatternList& trees = *treesOf_[state - 1];
    const auto target = static_cast<std::int32_t>(state);
    const std::size_t first = piece * perPiece_;
    const std::size_t last = std::min(trees.size(), first + perPiece_);
    TermScratch& terms = scratch(worker);
    const std::uint64_t bit = std::uint64_t{1} << ((state - 1) % 64);
    std::size_t written = 0;
    for (std::size_t index = first; index < last; ++index) {
        if (targets_ != nullptr && ((*targets_)[index] & bit) == 0)
            continue;
        printer.appendTerm(text, terms.termOf(trees[index], target, bothWays_, nullptr), state,
                           written++);
    }
}

} // namespace lorimel::directed_terms
