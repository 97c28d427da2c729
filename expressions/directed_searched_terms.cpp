#include "directed_searched_terms_internal.h"

#include "model/memory_budget.h"
#include "piece_budget.h"
#include "script_writer.h"
#include "trees/tree_count.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace lorimel::directed_terms {

namespace {

// The searched route's work comes in parts of one state's search, some partsWanted of them in
// all so that a few states spread over the threads too, of leastTreesPerPart to
// mostTreesPerPart trees: each part sets up a search of its own.
constexpr long double partsWanted = 128;
constexpr long double leastTreesPerPart = 1024;
constexpr std::size_t mostTreesPerPart = 16384;

} // namespace

// Writes the printer's start and end of a piece into the text that a worker makes: a part's
// text carries those of the numerator's pieces that fall in it. Scratch for one thread.
class PieceBounds {
public:
    PieceBounds() : writer_(appender_) {}
    // Appends the start of a piece of `state`'s numerator, its first where `first`, to `text`.
    void start(std::string& text, const ScriptPrinter& printer, std::size_t state, bool first) {
        appender_.text = &text;
        printer.writePieceStart(writer_, state, first);
        writer_.flush();
    }
    // Appends the end of a piece of `state`'s numerator to `text`.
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

SearchedTerms::SearchedTerms(const MechanismGraph& graph, std::vector<std::uint64_t> treesOf,
                             std::uint64_t mostTrees)
    : DirectedTermSource(graph), treesOf_(std::move(treesOf)),
      mostTrees_(std::max<std::uint64_t>(mostTrees, 1)), partsOf_(treesOf_.size()) {
    for (const std::uint64_t trees : treesOf_)
        work_ += static_cast<std::size_t>(trees);
    perPiece_ = treesPerPieceFor(work_, longestTerm_);
}

SearchedTerms::~SearchedTerms() {
    stopFinding_ = true;
}

void SearchedTerms::startWorkers(unsigned workers) {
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

void SearchedTerms::writePiece(std::size_t state, std::size_t share, unsigned worker,
                               const ScriptPrinter& printer, std::string& text) {
    const StateParts& parts = partsOf(state);
    // The parts whose first trees lie in this share of the state's trees.
    const auto begin =
        std::lower_bound(parts.firstTree.begin(), parts.firstTree.end() - 1, share * mostTrees_);
    const auto end = std::lower_bound(begin, parts.firstTree.end() - 1, (share + 1) * mostTrees_);
    for (auto part = begin; part != end; ++part)
        writePart(state, static_cast<std::size_t>(part - parts.firstTree.begin()), worker, printer,
                  text);
}

const SearchedTerms::StateParts& SearchedTerms::partsOf(std::size_t state) {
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

void SearchedTerms::writePart(std::size_t state, std::size_t part, unsigned worker,
                              const ScriptPrinter& printer, std::string& text) {
    const StateParts& parts = partsOf_[state - 1];
    const auto target = static_cast<std::int32_t>(state);
    TermScratch& terms = scratch(worker);
    PieceBounds& bounds = bounds_.of(worker);
    auto index = static_cast<std::size_t>(parts.firstTree[part]); // in the state's order
    std::size_t inPiece = index % perPiece_;
    const std::size_t found = visitInTrees(
        graph_, target, parts.parts[part].branch, [&](PatternView tree, std::uint64_t orientation) {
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

} // namespace lorimel::directed_terms
