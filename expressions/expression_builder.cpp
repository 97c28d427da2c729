/*
 * Turns a list of link patterns into the text of the expression script. writeScript marks the
 * repeated patterns, wraps the graph, the patterns and those marks in a PatternTerms and hands it
 * to writeTermsScript, which asks it for numbered pieces on one or more threads. Each piece
 * directs one slice of the list toward one state with its worker's own TreeDirector. writerLoad
 * applies the same piece size and thread limits to tell beforehand how much such a run holds at a
 * time.
 */
#include "expression_builder.h"

#include "expression_script.h"
#include "piece_budget.h"
#include "printers/matlab_printer.h"
#include "support/ordered_work.h"
#include "support/worker_scratch.h"
#include "trees/tree_director.h"

#include <algorithm>
#include <set>

namespace lorimel {

namespace {

// Patterns per piece of a numerator line that one thread makes at a time, at most.
constexpr std::size_t mostPatternsPerPiece = 4096;

// The pattern route's terms: each piece directs patternsPerPiece_ patterns toward its state.
class PatternTerms : public TermSource {
public:
    // The piece count rounds up: 10000 patterns at 4096 a piece give (10000 + 4095) / 4096 = 3
    // pieces, the last with 1808 patterns. An empty list still makes one piece, which holds no
    // term.
    PatternTerms(const MechanismGraph& graph, const PatternList& patterns,
                 const std::vector<char>& repeated)
        : graph_(graph), patterns_(patterns), repeated_(repeated),
          longestTerm_(longestTermOf(graph)),
          patternsPerPiece_(termsPerPieceWithin(mostPatternsPerPiece, longestTerm_)),
          pieces_(std::max<std::size_t>(1, (patterns.size() + patternsPerPiece_ - 1) /
                                               patternsPerPiece_)) {}

    std::size_t stateCount() const override {
        return static_cast<std::size_t>(graph_.stateCount());
    }
    std::size_t pieceCount(std::size_t) const override { return pieces_; }
    std::size_t workSize() const override { return stateCount() * patterns_.size(); }
    long double longestTermBytes() const override { return longestTerm_; }
    void startWorkers(unsigned workers) override { directors_.reset(workers); }
    void writePiece(std::size_t state, std::size_t piece, unsigned worker,
                    const ScriptPrinter& printer, std::string& text) override {
        // States count from 1 here and pieces from 0, as writeTermsScript numbers them.
        const auto target = static_cast<std::int32_t>(state);
        const std::size_t first = piece * patternsPerPiece_;
        const std::size_t last = std::min(patterns_.size(), first + patternsPerPiece_);
        TreeDirector& director =
            directors_.of(worker, graph_.linkDirections(), graph_.stateCount());
        const bool oneState = graph_.stateCount() == 1;
        // Counts the terms of this piece alone, and skipped patterns do not advance it, so the
        // first term appended to a piece has number 0 wherever the piece stands in the numerator.
        std::size_t terms = 0;
        for (std::size_t index = first; index < last; ++index) {
            const PatternView pattern = patterns_[index];
            // A repeated pattern stands once in a state's list; the tree with no links leads
            // only into the one state of a one-state mechanism.
            if ((!repeated_.empty() && repeated_[index]) || (pattern.empty() && !oneState))
                continue;
            if (const Term* term = director.termOf(pattern, target))
                printer.appendTerm(text, *term, state, terms++);
        }
    }

private:
    const MechanismGraph& graph_;
    const PatternList& patterns_;
    const std::vector<char>& repeated_;
    // The order of these three matters: members are initialised as declared, and each of the next
    // two is computed from the one before it.
    long double longestTerm_;
    std::size_t patternsPerPiece_;
    std::size_t pieces_;
    WorkerScratch<TreeDirector> directors_;
};

} // namespace

ExpressionBuilder::WriterLoad ExpressionBuilder::writerLoad(const MechanismGraph& graph,
                                                            std::size_t patterns,
                                                            unsigned threadLimit) {
    const auto n = static_cast<std::size_t>(std::max(graph.stateCount(), 0));
    const long double longestTerm = longestTermOf(graph);
    const unsigned threads =
        threadsWithinBudget(scriptThreads(n * patterns, threadLimit), longestTerm);
    return {threads, threads == 1 ? 1 : threads * textsPerWorker,
            std::min(patterns, termsPerPieceWithin(mostPatternsPerPiece, longestTerm))};
}

// ownGraph_ is declared before graph_, so the graph exists by the time the reference is bound to
// it.
ExpressionBuilder::ExpressionBuilder(const TransitionList& transitions, const PatternList& patterns,
                                     std::int32_t stateCount)
    : ownGraph_(std::in_place, transitions, stateCount), graph_(*ownGraph_),
      transitions_(transitions), patterns_(patterns) {}

ExpressionBuilder::ExpressionBuilder(const MechanismGraph& graph, const TransitionList& transitions,
                                     const PatternList& patterns)
    : graph_(graph), transitions_(transitions), patterns_(patterns) {}

// Comparing neighbours is enough because the order is transitive. Equal neighbours fail the strict
// comparison, and a list of no or one pattern passes.
bool ExpressionBuilder::strictlyAscending() const {
    for (std::size_t index = 1; index < patterns_.size(); ++index) {
        if (!std::ranges::lexicographical_compare(patterns_[index - 1], patterns_[index]))
            return false;
    }
    return true;
}

std::vector<char> ExpressionBuilder::repeatedPatterns() const {
    // Only the single-link patterns of a two-state mechanism can repeat; the lists of larger
    // mechanisms are strictly ascending.
    std::vector<char> repeated;
    if (strictlyAscending())
        return repeated;
    // The first of several equal patterns keeps 0 and later ones get 1: {1}, {2}, {1} gives 0, 0,
    // 1. A list that is merely out of order gets zeros throughout.
    repeated.resize(patterns_.size(), 0);
    std::set<Pattern> seen;
    for (std::size_t index = 0; index < patterns_.size(); ++index) {
        const PatternView pattern = patterns_[index];
        repeated[index] = seen.emplace(pattern.begin(), pattern.end()).second ? 0 : 1;
    }
    return repeated;
}

void ExpressionBuilder::writeScript(ByteSink& sink, const ScriptPrinter& printer) const {
    // PatternTerms keeps a reference to this vector, so it must live until the script is written.
    const std::vector<char> repeated = repeatedPatterns();
    PatternTerms terms(graph_, patterns_, repeated);
    writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
}

void ExpressionBuilder::writeScript(ByteSink& sink) const {
    writeScript(sink, MatlabPrinter());
}

} // namespace lorimel
