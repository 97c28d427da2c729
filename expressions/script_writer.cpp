#include "script_writer.h"

#include "model/text_bytes.h"
#include "ordered_work.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace lorimel {

namespace {

// Below this much work a second thread costs more than it saves.
constexpr std::size_t workForThreads = std::size_t{1} << 17;
constexpr unsigned mostThreads = 8;

unsigned threadsFor(std::size_t work, unsigned limit) {
    if (work < workForThreads)
        return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, limit == 0 ? mostThreads : limit);
}

} // namespace

void writeScript(const ScriptPrinter& printer, const TransitionList& transitions,
                 TermSource& terms, ByteSink& sink, unsigned threadLimit) {
    ByteWriter out(sink);
    printer.header(out);
    for (std::size_t position = 0; position < transitions.size(); ++position)
        printer.rateConstant(out, untilNul(transitions[position].rateName), position + 1);
    printer.beginNumerators(out);

    // firstPiece[s - 1]: the item of the first piece of state s; the last entry counts them all.
    const std::size_t n = terms.stateCount();
    std::vector<std::size_t> firstPiece(n + 1, 0);
    for (std::size_t state = 1; state <= n; ++state)
        firstPiece[state] = firstPiece[state - 1] + std::max<std::size_t>(terms.pieceCount(state), 1);
    const unsigned threads = threadsFor(terms.workSize(), threadLimit);
    terms.startWorkers(threads);

    auto produce = [&](std::size_t item, unsigned worker, std::string& text) {
        const auto next = std::upper_bound(firstPiece.begin(), firstPiece.end(), item);
        const auto state = static_cast<std::size_t>(next - firstPiece.begin());
        terms.writePiece(state, item - firstPiece[state - 1], worker, printer, text);
    };
    // The consumer walks the pieces in order: a numerator starts with the first piece of its
    // state and ends with the last; the first term drops its separator.
    const std::size_t separator = printer.separator().size();
    std::size_t item = 0;
    std::size_t state = 0;
    bool termWritten = false;
    auto consume = [&](std::string_view text) {
        if (item == firstPiece[state]) {
            ++state;
            printer.numeratorStart(out, state);
            termWritten = false;
        }
        ++item;
        if (!text.empty()) {
            out << (termWritten ? text : text.substr(separator));
            termWritten = true;
        }
        if (item == firstPiece[state])
            printer.numeratorEnd(out, state, !termWritten);
    };
    produceInOrder(firstPiece[n], threads, produce, consume);

    printer.denominator(out, n);
    printer.fractions(out, n);
    out.flush();
}

} // namespace lorimel
