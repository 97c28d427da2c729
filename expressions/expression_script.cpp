// The one writer of the expression script.
#include "expression_script.h"

#include "piece_budget.h"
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

    // Whether each piece holds a term, which its text does not tell: a term whose one factor
    // is an empty rate-constant name has no text. Each worker sets the entries of its pieces;
    // the writer reads them as the texts come in order.
    std::vector<char> pieceHasTerm(firstPiece[n], 0);
    auto produce = [&](std::size_t item, unsigned worker, std::string& text) {
        const auto next = std::upper_bound(firstPiece.begin(), firstPiece.end(), item);
        const auto state = static_cast<std::size_t>(next - firstPiece.begin());
        const std::size_t termsBefore = ScriptPrinter::termsAppended();
        terms.writePiece(state, item - firstPiece[state - 1], worker, printer, text);
        pieceHasTerm[item] = ScriptPrinter::termsAppended() != termsBefore ? 1 : 0;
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
        const bool hasTerm = pieceHasTerm[item] != 0;
        ++item;
        if (hasTerm) {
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

} // namespace lorimel
