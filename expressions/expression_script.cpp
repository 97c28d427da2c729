// The expression script: the MATLAB function Expression(K) built from the Terms of every state.
#include "expression_script.h"

#include "model/text_bytes.h"
#include "ordered_work.h"
#include "printers/matlab_printer.h"
#include "script_writer.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

namespace lorimel {

namespace {

// Patterns per piece of a numerator line that one thread makes at a time.
constexpr std::size_t patternsPerChunk = 4096;
// Below this many pattern-state pairs a second thread costs more than it saves.
constexpr std::size_t pairsForThreads = std::size_t{1} << 17;
constexpr unsigned mostThreads = 8;

unsigned threadsFor(std::size_t pairs, unsigned limit) {
    if (pairs < pairsForThreads)
        return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, limit == 0 ? mostThreads : limit);
}

} // namespace

void WideStreamSink::write(std::string_view block) {
    wide_.resize(block.size());
    std::transform(block.begin(), block.end(), wide_.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    out_.write(wide_.data(), static_cast<std::streamsize>(wide_.size()));
}

void writeExpressionScript(ScriptSink& sink, const TransitionList& transitions,
                           const StateTerms& terms) {
    writeExpressionScript(sink, transitions, terms, MatlabPrinter());
}

void writeExpressionScript(ScriptSink& sink, const TransitionList& transitions,
                           const StateTerms& terms, const ScriptPrinter& printer) {
    ScriptWriter script(sink);
    printer.writeHeader(script, transitions, terms.size());
    std::string piece;
    for (std::size_t state = 1; state <= terms.size(); ++state) {
        printer.writeNumeratorStart(script, state);
        piece.clear();
        const std::vector<Term>& stateTerms = terms[state - 1];
        for (std::size_t index = 0; index < stateTerms.size(); ++index)
            printer.appendTerm(piece, stateTerms[index], state, index);
        if (!stateTerms.empty()) {
            printer.writePieceStart(script, state, true);
            script << piece;
            printer.writePieceEnd(script, state);
        }
        printer.writeNumeratorEnd(script, state, !stateTerms.empty());
    }
    printer.writeDenominatorAndFractions(script, terms.size());
    script.flush();
}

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
    repeated.resize(patterns_.size(), 0);
    std::set<Pattern> seen;
    for (std::size_t index = 0; index < patterns_.size(); ++index) {
        const PatternView pattern = patterns_[index];
        repeated[index] = seen.emplace(pattern.begin(), pattern.end()).second ? 0 : 1;
    }
    return repeated;
}

void ExpressionBuilder::writeScript(std::wostringstream& out) const {
    out.str(std::wstring());
    out.clear();
    writeScript(static_cast<std::wostream&>(out));
}

void ExpressionBuilder::writeScript(std::wostream& out) const {
    WideStreamSink sink(out);
    writeScript(sink);
}

ExpressionBuilder::WriterLoad
ExpressionBuilder::writerLoad(std::size_t patterns, std::int32_t stateCount, unsigned threadLimit) {
    const auto n = static_cast<std::size_t>(std::max(stateCount, 0));
    const unsigned threads = threadsFor(n * patterns, threadLimit);
    return {threads, threads == 1 ? 1 : threads * textsPerWorker,
            std::min(patterns, patternsPerChunk)};
}

void ExpressionBuilder::writeScript(ScriptSink& sink) const {
    writeScript(sink, MatlabPrinter());
}

void ExpressionBuilder::writeScript(ScriptSink& sink, const ScriptPrinter& printer) const {
    ScriptWriter script(sink);
    const auto n = static_cast<std::size_t>(std::max(stateCount_, 0));
    printer.writeHeader(script, transitions_, n);

    // The numerators are made in pieces of patternsPerChunk patterns of one state, on several
    // threads for large runs, and written in their order.
    const std::vector<char> repeated = repeatedPatterns();
    const std::size_t chunksPerState =
        std::max<std::size_t>(1, (patterns_.size() + patternsPerChunk - 1) / patternsPerChunk);
    const unsigned threads = threadsFor(n * patterns_.size(), threadLimit_);
    // Each thread's director on cache lines of its own: they are written all the time.
    struct alignas(64) Worker {
        TreeDirector director;
    };
    std::vector<Worker> workers(threads, Worker{TreeDirector(directionsOfLink_, stateCount_)});

    auto produce = [&](std::size_t item, unsigned worker, std::string& text) {
        const auto target = static_cast<std::int32_t>(item / chunksPerState + 1);
        const std::size_t first = item % chunksPerState * patternsPerChunk;
        const std::size_t last = std::min(patterns_.size(), first + patternsPerChunk);
        TreeDirector& director = workers[worker].director;
        std::size_t terms = 0;
        for (std::size_t index = first; index < last; ++index) {
            const PatternView pattern = patterns_[index];
            // A repeated pattern stands once in a state's list; the tree with no links leads
            // only into the one state of a one-state mechanism.
            if ((!repeated.empty() && repeated[index]) || (pattern.empty() && stateCount_ != 1))
                continue;
            const Term* term = director.termOf(pattern, target);
            if (term == nullptr)
                continue;
            printer.appendTerm(text, *term, static_cast<std::size_t>(target), terms++);
        }
    };
    std::size_t item = 0;
    bool termWritten = false;
    auto consume = [&](std::string_view text) {
        const std::size_t state = item / chunksPerState + 1;
        const bool firstChunk = item % chunksPerState == 0;
        const bool lastChunk = item % chunksPerState + 1 == chunksPerState;
        ++item;
        if (firstChunk) {
            printer.writeNumeratorStart(script, state);
            termWritten = false;
        }
        if (!text.empty()) {
            printer.writePieceStart(script, state, !termWritten);
            script << text;
            printer.writePieceEnd(script, state);
            termWritten = true;
        }
        if (lastChunk)
            printer.writeNumeratorEnd(script, state, termWritten);
    };
    produceInOrder(n * chunksPerState, threads, produce, consume);

    printer.writeDenominatorAndFractions(script, n);
    script.flush();
}

} // namespace lorimel
