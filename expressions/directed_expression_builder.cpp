#include "directed_expression_builder.h"
#include "piece_budget.h"

#include "expression_script.h"
#include "model/memory_budget.h"
#include "patterns/pattern_generator.h"
#include "printers/matlab_printer.h"
#include "script_writer.h"
#include "support/background_task.h"
#include "support/parallel_for.h"
#include "support/worker_count.h"
#include "support/worker_scratch.h"
#include "trees/in_tree_order.h"
#include "trees/tree_count.h"
#include "trees/tree_director.h"
#include "trees/tree_route.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <limits>
#include <mutex>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace lorimel {

namespace {

// Trees per piece of a numerator that one thread makes at a time, at most.
constexpr std::size_t mostTreesPerPiece = 4096;
constexpr std::size_t leastTreesPerPiece = 256;
constexpr std::size_t piecesWanted = 64;
constexpr unsigned mostThreads = 8;
// How often the listing of a state's in-trees checks the size of the lists.
constexpr std::size_t treesPerCheck = 4096;
// The searched route's work comes in parts of one state's search, some partsWanted of them in
// all so that a few states spread over the threads too, of leastTreesPerPart to
// mostTreesPerPart trees: each part sets up a search of its own.
constexpr long double partsWanted = 128;
constexpr long double leastTreesPerPart = 1024;
constexpr std::size_t mostTreesPerPart = 16384;
constexpr const char* tooManyTrees = "the mechanism has too many trees for this machine's memory";

// The directions of each link by its position + 1 in graph.links(), the numbers the trees are
// held in: each link's directions in the order the file first gives them, as treeFactorOrder
// takes its candidates.
LinkDirections directionsByPosition(const MechanismGraph& graph) {
    LinkDirections directions(graph.links().size() + 1);
    for (std::size_t k = 0; k < graph.links().size(); ++k) {
        for (const GraphDirection& direction : graph.links()[k].directions)
            directions[k + 1].push_back({direction.step.from, direction.step.to, direction.factor});
    }
    return directions;
}

// The spanning trees of the graph's links, which are the in-trees of every state when every link
// goes both ways: the patterns of the links' symmetric matrix, in ascending lexicographic order,
// each link as its position + 1. The generator holds them.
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

// The states into which each spanning tree is an in-tree, bit s - 1 for state s (up to 64
// states): those toward which every link of the tree can be read. The number of links that
// cannot is counted once for one root and then moved across the tree, one link at a time.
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

// The bytes one in-tree takes in a list of them: a byte or two a link, and its orientation.
long double listedTreeBytes(const MechanismGraph& graph) {
    const std::int32_t n = graph.stateCount();
    return static_cast<long double>(n > 1 ? n - 1 : 1) *
               static_cast<long double>(graph.links().size() < 255 ? 1 : 2) +
           (n <= static_cast<std::int32_t>(InTreeOrder::mostLinks) + 1 ? sizeof(std::uint64_t) : 0);
}

// The in-trees of every state listed, for graphs past StateTreeRoute::mostCountedStates states,
// whose trees are not counted before. The size of the lists is checked against the memory budget
// while they grow.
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

// Trees per piece of a numerator: at most mostTreesPerPiece and as many as the pieces in flight
// leave room for, and few enough that the `work` (trees to direct, in all) makes some
// piecesWanted pieces.
std::size_t treesPerPieceFor(std::size_t work, long double longestTerm) {
    return std::min(termsPerPieceWithin(mostTreesPerPiece, longestTerm),
                    std::max(leastTreesPerPiece, work / piecesWanted));
}

// The factors of an in-tree in the order of treeFactorOrder where directTowardState stops
// early: the directions it chose, then the others one at a time, each time the first in
// ascending link order that leads into the target or into a state already attached. Scratch
// for one thread.
class FallbackOrder {
public:
    explicit FallbackOrder(const MechanismGraph& graph)
        : graph_(graph), attached_(static_cast<std::size_t>(graph.stateCount()) + 1, 0),
          childLinks_(attached_.size()) {}

    const Term& operator()(PatternView tree, std::int32_t target,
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
        for (std::size_t w = 0; w < walk_.size(); ++w) {
            const std::int32_t state = walk_[w];
            for (const std::int32_t link : childLinks_[static_cast<std::size_t>(state)]) {
                const std::int32_t child = other(link, state);
                auto& back = childLinks_[static_cast<std::size_t>(child)];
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

private:
    // The link's direction that leaves `state`, one of at most two.
    static const GraphDirection& leavingDirection(const GraphLink& link, std::int32_t state) {
        return link.directions.front().step.from == state ? link.directions.front()
                                                          : link.directions.back();
    }
    std::int32_t other(std::int32_t link, std::int32_t state) const {
        const GraphLink& graphLink = graph_.links()[static_cast<std::size_t>(link - 1)];
        return graphLink.lowerState == state ? graphLink.upperState : graphLink.lowerState;
    }
    void pushChildren(std::int32_t state) {
        for (const std::int32_t link : childLinks_[static_cast<std::size_t>(state)]) {
            const std::int32_t child = other(link, state);
            if (attached_[static_cast<std::size_t>(child)] == 0)
                eligible_.push({link, child});
        }
    }

    const MechanismGraph& graph_;
    std::vector<char> attached_;
    std::vector<std::vector<std::int32_t>> childLinks_;
    std::vector<std::int32_t> walk_;
    using Entry = std::pair<std::int32_t, std::int32_t>; // link, child
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> eligible_;
    Term factors_;
};

// One thread's scratch for the Terms of the trees it directs.
struct TermScratch {
    TermScratch(const MechanismGraph& graph, const LinkDirections& byPosition)
        : inTreeOrder(byPosition, graph.stateCount()), director(byPosition, graph.stateCount()),
          fallback(graph) {}

    // The Term of an in-tree into `target`, its factors in the order of treeFactorOrder; with
    // the tree's orientation where it is known (visitInTrees'). Where every link goes both ways
    // directTowardState never stops early and directs on its own masks.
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

// What the directed route's sources of terms share: the graph's directions by link position,
// the length of its longest term and the workers' scratch.
class DirectedTermSource : public TermSource {
public:
    explicit DirectedTermSource(const MechanismGraph& graph)
        : graph_(graph), byPosition_(directionsByPosition(graph)),
          longestTerm_(longestTermOf(graph)) {}

    std::size_t stateCount() const override {
        return static_cast<std::size_t>(graph_.stateCount());
    }
    long double longestTermBytes() const override { return longestTerm_; }
    void startWorkers(unsigned workers) override { scratch_.reset(workers); }

protected:
    TermScratch& scratch(unsigned worker) { return scratch_.of(worker, graph_, byPosition_); }

    const MechanismGraph& graph_;
    LinkDirections byPosition_;
    long double longestTerm_;

private:
    WorkerScratch<TermScratch> scratch_;
};

// The terms of trees listed before the writing: one list of spanning trees shared by every state
// (each of its trees an in-tree into every state, or into those its targets say), or a list for
// each state of its own in-trees. Each piece directs perPiece_ trees of a list.
class ListedTerms : public DirectedTermSource {
public:
    // `treesOf` by state; `bothWays`: whether every link goes both ways. `targets`, when given,
    // holds for each tree of one list shared by every state the states into which it is an
    // in-tree.
    ListedTerms(const MechanismGraph& graph, std::vector<const PatternList*> treesOf, bool bothWays,
                const std::vector<std::uint64_t>* targets = nullptr)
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
            const std::size_t fitting =
                termsPerPieceWithin(std::max(shared, perPiece_), longestTerm_);
            perPiece_ = std::clamp<std::size_t>(perPiece_ * shared * treesOf_.size() /
                                                    std::max<std::size_t>(inTrees, 1),
                                                perPiece_, std::max(fitting, perPiece_));
        }
    }

    std::size_t pieceCount(std::size_t state) const override {
        return std::max<std::size_t>(1, (treesOf_[state - 1]->size() + perPiece_ - 1) / perPiece_);
    }
    std::size_t workSize() const override { return work_; }
    void writePiece(std::size_t state, std::size_t piece, unsigned worker,
                    const ScriptPrinter& printer, std::string& text) override {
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

private:
    std::vector<const PatternList*> treesOf_;
    const std::vector<std::uint64_t>* targets_;
    bool bothWays_;
    std::size_t work_ = 0;
    std::size_t perPiece_ = 1;
};

// Writes the printer's start and end of a piece into the text that a worker makes.
class PieceBounds {
public:
    PieceBounds() : writer_(appender_) {}
    void start(std::string& text, const ScriptPrinter& printer, std::size_t state, bool first) {
        appender_.text = &text;
        printer.writePieceStart(writer_, state, first);
        writer_.flush();
    }
    void end(std::string& text, const ScriptPrinter& printer, std::size_t state) {
        appender_.text = &text;
        printer.writePieceEnd(writer_, state);
        writer_.flush();
    }

private:
    struct Appender : ByteSink {
        void write(std::string_view bytes) override { text->append(bytes); }
        std::string* text = nullptr;
    };
    Appender appender_;
    ScriptWriter writer_;
};

// The terms of the in-trees that the search finds as it writes them: no tree is held. Each
// state's search comes in parts (inTreeParts) that the workers search, direct and print side by
// side. A thread of its own finds the states' parts in order, ahead of the workers, which start
// on the first state as soon as its parts are known (a worker that comes to a state before that
// thread does finds them itself). Each piece of work holds the parts whose first trees fall in
// its share of the state's trees. The numerator's pieces are still perPiece_ trees each, counted
// through the state's trees, as a list would cut them: a part's text begins, ends or holds
// pieces where its trees stand in that order, so it carries their starts and ends itself.
class SearchedTerms : public DirectedTermSource {
public:
    // `treesOf`: the in-trees into each state, exactly. `mostTrees`: the most trees of a part
    // that is more than one tree.
    SearchedTerms(const MechanismGraph& graph, std::vector<std::uint64_t> treesOf,
                  std::uint64_t mostTrees)
        : DirectedTermSource(graph), treesOf_(std::move(treesOf)),
          mostTrees_(std::max<std::uint64_t>(mostTrees, 1)), partsOf_(treesOf_.size()) {
        for (const std::uint64_t trees : treesOf_)
            work_ += static_cast<std::size_t>(trees);
        perPiece_ = treesPerPieceFor(work_, longestTerm_);
    }
    // Stops the finder; finder_, the last member, waits for it before the rest goes.
    ~SearchedTerms() override { stopFinding_ = true; }
    SearchedTerms(const SearchedTerms&) = delete;
    SearchedTerms& operator=(const SearchedTerms&) = delete;

    std::size_t pieceCount(std::size_t state) const override {
        return static_cast<std::size_t>(
            std::max<std::uint64_t>(1, (treesOf_[state - 1] + mostTrees_ - 1) / mostTrees_));
    }
    std::size_t workSize() const override { return work_; }
    bool writesPieceBounds() const override { return true; }
    void startWorkers(unsigned workers) override {
        DirectedTermSource::startWorkers(workers);
        bounds_.reset(workers);
        if (workers <= 1)
            return;
        // Without a thread each state's first worker finds its parts. An error of the finder is
        // left with it: the worker that needs those parts finds them again and meets the error.
        finder_.start([this] {
            for (std::size_t state = 1; state <= partsOf_.size() && !stopFinding_; ++state)
                partsOf(state);
        });
    }
    void writePiece(std::size_t state, std::size_t share, unsigned worker,
                    const ScriptPrinter& printer, std::string& text) override {
        const StateParts& parts = partsOf(state);
        // The parts whose first trees lie in this share of the state's trees.
        const auto begin = std::lower_bound(parts.firstTree.begin(), parts.firstTree.end() - 1,
                                            share * mostTrees_);
        const auto end =
            std::lower_bound(begin, parts.firstTree.end() - 1, (share + 1) * mostTrees_);
        for (auto part = begin; part != end; ++part)
            writePart(state, static_cast<std::size_t>(part - parts.firstTree.begin()), worker,
                      printer, text);
    }

private:
    // A state's parts, and where each part's trees start among the state's, then their end.
    struct StateParts {
        std::once_flag found;
        std::vector<InTreePart> parts;
        std::vector<std::uint64_t> firstTree;
    };

    const StateParts& partsOf(std::size_t state) {
        StateParts& parts = partsOf_[state - 1];
        std::call_once(parts.found, [&] {
            parts.parts = inTreeParts(graph_, static_cast<std::int32_t>(state),
                                      static_cast<long double>(mostTrees_));
            std::uint64_t trees = 0;
            parts.firstTree.clear();
            for (const InTreePart& part : parts.parts) {
                parts.firstTree.push_back(trees);
                trees += part.trees;
            }
            parts.firstTree.push_back(trees);
            if (trees != treesOf_[state - 1])
                throw std::logic_error("an in-tree search parted another number of trees than "
                                       "counted");
        });
        return parts;
    }

    void writePart(std::size_t state, std::size_t part, unsigned worker,
                   const ScriptPrinter& printer, std::string& text) {
        const StateParts& parts = partsOf_[state - 1];
        const auto target = static_cast<std::int32_t>(state);
        TermScratch& terms = scratch(worker);
        PieceBounds& bounds = bounds_.of(worker);
        auto index = static_cast<std::size_t>(parts.firstTree[part]); // in the state's order
        std::size_t inPiece = index % perPiece_;
        const std::size_t found = visitInTrees(
            graph_, target, parts.parts[part].branch,
            [&](PatternView tree, std::uint64_t orientation) {
                if (inPiece == perPiece_)
                    inPiece = 0;
                if (inPiece == 0) {
                    if (index > 0)
                        bounds.end(text, printer, state);
                    bounds.start(text, printer, state, index == 0);
                }
                printer.appendTerm(text, terms.termOf(tree, target, false, &orientation), state,
                                   inPiece++);
                ++index;
            });
        if (found != parts.parts[part].trees)
            throw std::logic_error("an in-tree search found another number of trees than counted");
        if (index == parts.firstTree.back())
            bounds.end(text, printer, state);
    }

    std::vector<std::uint64_t> treesOf_;
    std::uint64_t mostTrees_;
    std::vector<StateParts> partsOf_; // by state - 1, as the finder or a worker comes to them
    std::atomic<bool> stopFinding_{false};
    std::size_t work_ = 0;
    std::size_t perPiece_ = 1;
    WorkerScratch<PieceBounds> bounds_;
    BackgroundTask finder_; // last: ended before the members it reads go
};

// The searched route's source of terms: the exact number of each state's in-trees, and the size
// of the parts its search comes in, some partsWanted of them in all. Raises MemoryBudgetExceeded
// where the trees could not be listed within the memory budget: a script of that many is larger
// still, and a caller that holds it (the window's panel) could not.
SearchedTerms searchedTerms(const MechanismGraph& graph, const std::vector<long double>& counts) {
    long double trees = 0;
    for (const long double count : counts)
        trees += count;
    checkMemoryBudget(trees, listedTreeBytes(graph), tooManyTrees);
    const long double mostTrees = std::min<long double>(
        std::clamp(trees / partsWanted, leastTreesPerPart,
                   static_cast<long double>(mostTreesPerPart)),
        static_cast<long double>(termsPerPieceWithin(mostTreesPerPart, longestTermOf(graph))));
    std::vector<std::uint64_t> exact;
    for (std::int32_t target = 1; target <= graph.stateCount(); ++target)
        exact.push_back(exactInTreeCount(graph, target));
    return SearchedTerms(graph, std::move(exact), static_cast<std::uint64_t>(mostTrees));
}

} // namespace

DirectedExpressionBuilder::DirectedExpressionBuilder(const TransitionList& transitions,
                                                     std::int32_t stateCount)
    : ownGraph_(std::in_place, transitions, stateCount), graph_(*ownGraph_),
      transitions_(transitions) {}

DirectedExpressionBuilder::DirectedExpressionBuilder(const MechanismGraph& graph,
                                                     const TransitionList& transitions)
    : graph_(graph), transitions_(transitions) {}

void DirectedExpressionBuilder::writeScript(ByteSink& sink) const {
    writeScript(sink, MatlabPrinter());
}

void DirectedExpressionBuilder::writeScript(ByteSink& sink, const ScriptPrinter& printer) const {
    const auto n = static_cast<std::size_t>(graph_.stateCount());
    const StateTreeRoute chosen = chooseStateTreeRoute(graph_);
    switch (chosen.route) {
    case TreeRoute::DirectedSpanningTrees: {
        // The in-trees of each state are the spanning trees, listed once.
        const PatternGenerator spanning = spanningTrees(graph_);
        ListedTerms terms(graph_, std::vector<const PatternList*>(n, &spanning.patterns()), true);
        writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
        return;
    }
    case TreeRoute::KeptSpanningTrees: {
        const PatternGenerator spanning = spanningTrees(graph_);
        const std::vector<std::uint64_t> targets = treeTargets(graph_, spanning.patterns());
        ListedTerms terms(graph_, std::vector<const PatternList*>(n, &spanning.patterns()), false,
                          &targets);
        writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
        return;
    }
    case TreeRoute::SearchedInParts: {
        SearchedTerms terms = searchedTerms(
            graph_, chosen.inTrees ? *chosen.inTrees : countInTreesOfEveryState(graph_));
        writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
        return;
    }
    case TreeRoute::ListedInTrees:
        break;
    }
    const std::vector<PatternList> listed = inTreesOfEveryState(graph_, threadLimit_);
    std::vector<const PatternList*> treesOf;
    for (const PatternList& trees : listed)
        treesOf.push_back(&trees);
    ListedTerms terms(graph_, std::move(treesOf), false);
    writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
}

} // namespace lorimel
