#include "directed_expression_builder.h"
#include "piece_budget.h"

#include "expression_script.h"
#include "in_tree_order.h"
#include "model/memory_budget.h"
#include "patterns/pattern_generator.h"
#include "printers/matlab_printer.h"
#include "support/laplacian_determinant.h"
#include "tree_director.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <exception>
#include <functional>
#include <mutex>
#include <queue>
#include <sstream>
#include <string_view>
#include <thread>

namespace lorimel {

namespace {

// Trees per piece of a numerator that one thread makes at a time, at most.
constexpr std::size_t mostTreesPerPiece = 4096;
constexpr std::size_t leastTreesPerPiece = 256;
constexpr std::size_t piecesWanted = 64;
// Above this many states the up-front count of the trees (a dense determinant per state) is
// skipped; the size of the tree lists is then checked while they are made.
constexpr std::int32_t countedStateLimit = 100;
constexpr unsigned mostThreads = 8;
// A state with more in-trees than treesToPart has its search parted among the threads: into a
// branch per treesPerBranch trees, and at most branchesPerThread per thread (branches hold very
// different numbers of trees).
constexpr long double treesToPart = 4096;
constexpr long double treesPerBranch = 1024;
constexpr std::size_t branchesPerThread = 16;
constexpr const char* tooManyTrees = "the mechanism has too many trees for this machine's memory";

bool everyLinkBothWays(const MechanismGraph& graph) {
    return std::all_of(graph.links().begin(), graph.links().end(),
                       [](const GraphLink& link) { return link.directions.size() == 2; });
}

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
    generator.generate(matrix);
    return generator;
}

// The number of spanning trees of the graph's links read both ways, by the matrix-tree theorem.
long double spanningTreeCount(const MechanismGraph& graph) {
    const auto n = static_cast<std::size_t>(graph.stateCount());
    if (n <= 1)
        return 1;
    // The Laplacian without the last state's row and column.
    SquareMatrix laplacian(n - 1);
    for (const GraphLink& link : graph.links()) {
        const auto a = static_cast<std::size_t>(link.lowerState - 1);
        const auto b = static_cast<std::size_t>(link.upperState - 1);
        for (std::size_t state : {a, b}) {
            if (state < n - 1)
                laplacian.at(state, state) += 1;
        }
        if (b < n - 1) {
            laplacian.at(a, b) -= 1;
            laplacian.at(b, a) -= 1;
        }
    }
    return laplacianDeterminant(std::move(laplacian));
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
    const unsigned threads = trees.size() < (1u << 15)
                                 ? 1u
                                 : std::clamp(std::thread::hardware_concurrency(), 1u, mostThreads);
    std::vector<std::thread> helpers;
    const std::size_t share = (trees.size() + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(range, std::min(trees.size(), t * share),
                             std::min(trees.size(), (t + 1) * share));
    range(0, std::min(trees.size(), share));
    for (std::thread& helper : helpers)
        helper.join();
    return targets;
}

// Whether listing the spanning trees once and keeping, for each state, those that are in-trees
// into it costs less than searching the in-trees of every state: for up to 64 states (the
// generator's search, and a word of targets per tree), when the spanning trees are at most twice
// the in-trees of all states together: a spanning tree costs a few steps per state, an in-tree
// found by the search (parted among the threads) about as much as a spanning tree for every
// state; measured, the two break even near 1.5 to 2.
// `counts`: the in-trees of each state (inTreeCounts).
bool spanningTreesServe(const MechanismGraph& graph, const std::vector<long double>& counts) {
    if (graph.stateCount() > 64)
        return false;
    long double inTrees = 0;
    for (const long double count : counts)
        inTrees += count;
    return spanningTreeCount(graph) <= 2 * inTrees;
}

// The in-trees of each state by the matrix-tree theorem, counted once for the choice of route
// and the search's budget and parts; all 0 past countedStateLimit states, where a dense
// determinant per state is no longer quick.
std::vector<long double> inTreeCounts(const MechanismGraph& graph) {
    const std::int32_t n = graph.stateCount();
    std::vector<long double> counts(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n <= countedStateLimit) {
        for (std::int32_t target = 1; target <= n; ++target)
            counts[static_cast<std::size_t>(target - 1)] = countInTrees(graph, target);
    }
    return counts;
}

// A run of trees of one state, in order: a list and, where known, each tree's orientation as
// inTreesInto gives it.
struct TreeRun {
    const PatternList* trees = nullptr;
    const std::vector<std::uint64_t>* orientations = nullptr;
};

// The in-trees of every state, in parts: a state's search whole, or its branches, each part's
// trees after those of the part before.
struct StateInTrees {
    std::vector<PatternList> parts;
    std::vector<std::vector<std::uint64_t>> orientations; // by part; empty past 65 states
    std::vector<std::size_t> firstPart;                   // by state, and the end

    std::vector<std::vector<TreeRun>> runs() const {
        std::vector<std::vector<TreeRun>> runsOf(firstPart.size() - 1);
        for (std::size_t state = 0; state < runsOf.size(); ++state) {
            for (std::size_t part = firstPart[state]; part < firstPart[state + 1]; ++part)
                runsOf[state].push_back(
                    {&parts[part], orientations.empty() ? nullptr : &orientations[part]});
        }
        return runsOf;
    }
};

// The in-trees of every state, on several threads: each state's search whole, or parted into
// branches where the state has many trees, so that one state's trees are listed by several
// threads too. Checks the size of the lists against the memory budget, before the search
// where the trees were counted (`counts`, inTreeCounts').

StateInTrees inTreesOfEveryState(const MechanismGraph& graph,
                                 const std::vector<long double>& counts) {
    const std::int32_t n = graph.stateCount();
    const bool oriented = n <= static_cast<std::int32_t>(InTreeOrder::mostLinks) + 1;
    const long double bytesPerTree =
        static_cast<long double>(n > 1 ? n - 1 : 1) *
            static_cast<long double>(graph.links().size() < 255 ? 1 : 2) +
        (oriented ? sizeof(std::uint64_t) : 0);
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, mostThreads);
    struct Part {
        std::int32_t target;
        InTreeBranch branch;
    };
    std::vector<Part> parts;
    StateInTrees found;
    std::vector<std::size_t>& firstPart = found.firstPart;
    if (n <= countedStateLimit) {
        long double trees = 0;
        for (const long double count : counts)
            trees += count;
        checkMemoryBudget(trees, bytesPerTree, tooManyTrees);
    }
    for (std::int32_t target = 1; target <= n; ++target) {
        firstPart.push_back(parts.size());
        const long double count = counts[static_cast<std::size_t>(target - 1)];
        if (threads > 1 && count > treesToPart) {
            // A branch's search costs a graph's worth of setting up: some thousand trees each.
            const auto wanted = static_cast<std::size_t>(std::clamp<long double>(
                count / treesPerBranch, 2, std::size_t{threads} * branchesPerThread));
            for (InTreeBranch& branch : inTreeBranches(graph, target, wanted))
                parts.push_back({target, std::move(branch)});
        } else {
            parts.push_back({target, {}});
        }
    }
    firstPart.push_back(parts.size());

    found.parts.resize(parts.size());
    if (oriented)
        found.orientations.resize(parts.size());
    std::atomic<std::size_t> treesFound{0};
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto work = [&] {
        try {
            std::size_t reported = 0;
            for (std::size_t part = next++; part < parts.size(); part = next++) {
                found.parts[part] = inTreesInto(
                    graph, parts[part].target, parts[part].branch,
                    [&](std::size_t soFar) {
                        const std::size_t total = treesFound += soFar - reported;
                        reported = soFar;
                        checkMemoryBudget(static_cast<long double>(total), bytesPerTree,
                                          tooManyTrees);
                    },
                    oriented ? &found.orientations[part] : nullptr);
                reported = 0;
            }
        } catch (...) {
            std::lock_guard lock(errorMutex);
            if (!error)
                error = std::current_exception();
            next = parts.size(); // the others stop at their next part
        }
    };
    const unsigned helpersWanted = parts.size() < 8 ? 0u : threads - 1;
    std::vector<std::thread> helpers;
    for (unsigned k = 0; k < helpersWanted; ++k)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);

    return found;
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

// The directed route's terms: each piece directs perPiece_ trees toward its state.
class DirectedTerms : public TermSource {
public:
    // The trees of each state are its runs, one after the other. `targets`, when given, holds
    // for each tree of one list shared by every state (a run each) the states into which it is
    // an in-tree; without it every tree of a state's runs is one.
    DirectedTerms(const MechanismGraph& graph, std::vector<std::vector<TreeRun>> runsOf,
                  const std::vector<std::uint64_t>* targets = nullptr)
        : graph_(graph), byPosition_(directionsByPosition(graph)), runsOf_(std::move(runsOf)),
          runStart_(runsOf_.size()), targets_(targets), bothWays_(everyLinkBothWays(graph)),
          longestTerm_(longestTermOf(graph)),
          perPiece_(termsPerPieceWithin(mostTreesPerPiece, longestTerm_)) {
        for (std::size_t state = 0; state < runsOf_.size(); ++state) {
            std::size_t start = 0;
            for (const TreeRun& run : runsOf_[state]) {
                runStart_[state].push_back(start);
                start += run.trees->size();
            }
            runStart_[state].push_back(start);
            work_ += start;
        }
        // Pieces small enough that a few states' trees spread over the threads too.
        perPiece_ = std::min(perPiece_, std::max(leastTreesPerPiece, work_ / piecesWanted));
        // A shared list's pieces hold about as many in-trees each, however few of its trees
        // lead into a state; never more trees than the memory of the pieces in flight allows
        // terms.
        if (targets_ != nullptr && !runsOf_.empty()) {
            std::size_t inTrees = 0;
            for (const std::uint64_t mask : *targets_)
                inTrees += static_cast<std::size_t>(std::popcount(mask));
            const std::size_t shared = runStart_.front().back();
            const std::size_t fitting =
                termsPerPieceWithin(std::max(shared, perPiece_), longestTerm_);
            perPiece_ = std::clamp<std::size_t>(perPiece_ * shared * runsOf_.size() /
                                                    std::max<std::size_t>(inTrees, 1),
                                                perPiece_, std::max(fitting, perPiece_));
        }
    }

    std::size_t stateCount() const override { return runsOf_.size(); }
    std::size_t pieceCount(std::size_t state) const override {
        return std::max<std::size_t>(1, (runStart_[state - 1].back() + perPiece_ - 1) / perPiece_);
    }
    std::size_t workSize() const override { return work_; }
    long double longestTermBytes() const override { return longestTerm_; }
    void startWorkers(unsigned workers) override {
        workers_.clear();
        workers_.reserve(workers);
        for (unsigned k = 0; k < workers; ++k)
            workers_.push_back(Worker{InTreeOrder(byPosition_, graph_.stateCount()),
                                      TreeDirector(byPosition_, graph_.stateCount()),
                                      FallbackOrder(graph_)});
    }
    void writePiece(std::size_t state, std::size_t piece, unsigned worker,
                    const ScriptPrinter& printer, std::string& text) override {
        const std::vector<TreeRun>& runs = runsOf_[state - 1];
        const std::vector<std::size_t>& starts = runStart_[state - 1];
        const auto target = static_cast<std::int32_t>(state);
        const std::size_t first = piece * perPiece_;
        const std::size_t last = std::min(starts.back(), first + perPiece_);
        Worker& scratch = workers_[worker];
        const std::uint64_t bit = std::uint64_t{1} << ((state - 1) % 64);
        std::size_t terms = 0;
        // The run that holds the piece's first tree, then each run in turn.
        std::size_t run = static_cast<std::size_t>(
            std::upper_bound(starts.begin(), starts.end() - 1, first) - starts.begin() - 1);
        for (std::size_t index = first; index < last; ++index) {
            while (index >= starts[run + 1])
                ++run;
            if (targets_ != nullptr && ((*targets_)[index] & bit) == 0)
                continue;
            const std::size_t at = index - starts[run];
            const PatternView tree = (*runs[run].trees)[at];
            const Term* term = nullptr;
            if (!bothWays_ && tree.size() <= InTreeOrder::mostLinks) {
                term = runs[run].orientations != nullptr
                           ? &scratch.inTreeOrder.inTreeFactors(tree, target,
                                                                (*runs[run].orientations)[at])
                           : &scratch.inTreeOrder.inTreeFactors(tree, target);
            } else {
                term = scratch.director.termOf(tree, target);
                if (term == nullptr)
                    term = &scratch.fallback(tree, target, scratch.director.chosen());
            }
            printer.appendTerm(text, *term, state, terms++);
        }
    }

private:
    // Each thread's scratch on cache lines of its own: it is written all the time.
    struct alignas(64) Worker {
        InTreeOrder inTreeOrder;
        TreeDirector director;
        FallbackOrder fallback;
    };

    const MechanismGraph& graph_;
    LinkDirections byPosition_;
    std::vector<std::vector<TreeRun>> runsOf_;
    std::vector<std::vector<std::size_t>> runStart_; // by state: where each run starts, and the end
    const std::vector<std::uint64_t>* targets_;
    // Every link both ways: directTowardState never stops early, and directs on its own masks.
    bool bothWays_;
    long double longestTerm_;
    std::size_t perPiece_;
    std::size_t work_ = 0;
    std::vector<Worker> workers_;
};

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
    // With every link both ways the in-trees of each state are the spanning trees, listed once.
    PatternGenerator spanning;
    std::vector<std::uint64_t> targets;
    StateInTrees own;
    std::vector<std::vector<TreeRun>> runsOf(n, {TreeRun{&spanning.patterns(), nullptr}});
    if (everyLinkBothWays(graph_)) {
        spanning = spanningTrees(graph_);
    } else if (const std::vector<long double> counts = inTreeCounts(graph_);
               spanningTreesServe(graph_, counts)) {
        spanning = spanningTrees(graph_);
        targets = treeTargets(graph_, spanning.patterns());
    } else {
        own = inTreesOfEveryState(graph_, counts);
        runsOf = own.runs();
    }
    DirectedTerms terms(graph_, std::move(runsOf), targets.empty() ? nullptr : &targets);
    writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
}

void DirectedExpressionBuilder::writeScript(std::wostream& out) const {
    WideStreamSink sink(out);
    writeScript(sink);
}

void DirectedExpressionBuilder::writeScript(std::wostringstream& out) const {
    out.str(std::wstring());
    out.clear();
    writeScript(static_cast<std::wostream&>(out));
}

} // namespace lorimel
