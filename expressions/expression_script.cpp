// The one writer of the expression script, and the Terms already made as one of its sources.
#include "expression_script.h"

#include "piece_budget.h"
#include "printers/matlab_printer.h"
#include "script_writer.h"
#include "support/ordered_work.h"
#include "support/worker_count.h"

#include <algorithm>
#include <vector>

namespace lorimel {

namespace {

// Below this much work a second thread costs more than it saves.
constexpr std::size_t workForThreads = std::size_t{1} << 13;
constexpr unsigned mostThreads = 8;

unsigned threadsFor(std::size_t work, unsigned limit) {
    if (work < workForThreads)
        return 1;
    return workerThreads(limit == 0 ? mostThreads : limit);
}

// Terms already made, one piece per state, on the calling thread.
class StateTermsSource : public TermSource {
public:
    explicit StateTermsSource(const StateTerms& terms) : terms_(terms) {}
    std::size_t stateCount() const override { return terms_.size(); }
    std::size_t pieceCount(std::size_t) const override { return 1; }
    std::size_t workSize() const override { return 0; }
    void startWorkers(unsigned) override {}
    void writePiece(std::size_t state, std::size_t, unsigned, const ScriptPrinter& printer,
                    std::string& text) override {
        const std::vector<Term>& sum = terms_[state - 1];
        for (std::size_t index = 0; index < sum.size(); ++index)
            printer.appendTerm(text, sum[index], state, index);
    }

private:
    const StateTerms& terms_;
};

} // namespace

unsigned scriptThreads(std::size_t work, unsigned threadLimit) {
    return threadsFor(work, threadLimit);
}

void writeTermsScript(ByteSink& sink, const TransitionList& transitions, TermSource& terms,
                      const ScriptPrinter& printer, unsigned threadLimit) {
    ScriptWriter script(sink);
    const std::size_t n = terms.stateCount();
    printer.writeHeader(script, transitions, n);

    // firstPiece[s - 1]: the item of the first piece of state s; the last entry counts them all.
    std::vector<std::size_t> firstPiece(n + 1, 0);
    for (std::size_t state = 1; state <= n; ++state)
        firstPiece[state] =
            firstPiece[state - 1] + std::max<std::size_t>(terms.pieceCount(state), 1);
    const unsigned threads =
        threadsWithinBudget(threadsFor(terms.workSize(), threadLimit), terms.longestTermBytes());
    terms.startWorkers(threads);

    auto produce = [&](std::size_t item, unsigned worker, std::string& text) {
        const auto next = std::upper_bound(firstPiece.begin(), firstPiece.end(), item);
        const auto state = static_cast<std::size_t>(next - firstPiece.begin());
        terms.writePiece(state, item - firstPiece[state - 1], worker, printer, text);
    };
    // The pieces come in order: a numerator starts with the first piece of its state and ends
    // with the last.
    std::size_t item = 0;
    std::size_t state = 0;
    bool termWritten = false;
    const bool boundsInText = terms.writesPieceBounds();
    auto consume = [&](std::string_view text) {
        if (item == firstPiece[state]) {
            ++state;
            printer.writeNumeratorStart(script, state);
            termWritten = false;
        }
        ++item;
        if (!text.empty()) {
            if (!boundsInText)
                printer.writePieceStart(script, state, !termWritten);
            script << text;
            if (!boundsInText)
                printer.writePieceEnd(script, state);
            termWritten = true;
        }
        if (item == firstPiece[state])
            printer.writeNumeratorEnd(script, state, termWritten);
    };
    produceInOrder(firstPiece[n], threads, produce, consume);

    printer.writeDenominatorAndFractions(script, n);
    script.flush();
}

void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms) {
    writeExpressionScript(sink, transitions, terms, MatlabPrinter());
}

void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms, const ScriptPrinter& printer) {
    StateTermsSource source(terms);
    writeTermsScript(sink, transitions, source, printer, 1);
}

} // namespace lorimel
