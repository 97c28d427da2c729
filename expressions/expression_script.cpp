// The expression script: the MATLAB function Expression(K) built from the Terms of every state.
#include "expression_script.h"

#include "model/text_bytes.h"
#include "ordered_work.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

namespace lorimel {

namespace {

// Collects the script's bytes and hands them to the sink in large blocks.
class ScriptWriter {
public:
    explicit ScriptWriter(ScriptSink& sink) : sink_(sink) { buffer_.reserve(blockSize * 2); }
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;

    ScriptWriter& operator<<(std::string_view text) {
        if (text.size() >= blockSize) {
            // A large piece goes to the sink as it is, without a copy.
            flush();
            sink_.write(text);
            return *this;
        }
        buffer_ += text;
        if (buffer_.size() >= blockSize)
            flush();
        return *this;
    }
    ScriptWriter& operator<<(std::size_t number) {
        char digits[24];
        std::size_t length = 0;
        do {
            digits[length++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (length > 0)
            buffer_.push_back(digits[--length]);
        return *this;
    }

    void flush() {
        if (!buffer_.empty())
            sink_.write(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t blockSize = 1 << 16;
    ScriptSink& sink_;
    std::string buffer_;
};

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

void writeHeader(ScriptWriter& script, const TransitionList& transitions) {
    script << "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n";
    for (std::size_t position = 0; position < transitions.size(); ++position)
        script << untilNul(transitions[position].rateName) << " = K(" << position + 1 << ")\r\n";
    script << "\r\n%% numerator \r\n ";
}

// Appends " + " and the product of one Term's factors. The text grows once per term and the
// factors, a few characters each, are copied byte by byte: this runs for every term.
void appendTerm(std::string& text, const Term& term) {
    // The tree of a one-state mechanism has no factors: its product is 1.
    if (term.empty()) {
        text += " + 1";
        return;
    }
    std::size_t length = 3 + term.size() - 1;
    for (std::string_view factor : term)
        length += factor.size();
    const std::size_t start = text.size();
    text.resize(start + length);
    char* out = text.data() + start;
    *out++ = ' ';
    *out++ = '+';
    *out++ = ' ';
    for (std::size_t f = 0; f < term.size(); ++f) {
        if (f > 0)
            *out++ = '*';
        out = std::copy(term[f].begin(), term[f].end(), out);
    }
}

// One numerator line from its terms as appendTerm writes them, " + " first.
void writeNumerator(ScriptWriter& script, std::size_t state, std::string_view terms) {
    script << "E(" << state << ") = ";
    // A state that no tree leads into has the numerator 0, which keeps the line valid.
    script << (terms.empty() ? std::string_view("0") : terms.substr(3)) << ";\r\n";
}

void writeDenominatorAndFractions(ScriptWriter& script, std::size_t n) {
    script << "\r\n%% denominator\r\n D = ";
    if (n == 0)
        script << "0";
    for (std::size_t state = 1; state <= n; ++state)
        script << "E(" << state << (state < n ? ") + " : ")");
    script << ";\r\n\r\n%% fractions \r\n ";
    for (std::size_t state = 1; state <= n; ++state)
        script << "F(" << state << ") = "
               << "E(" << state << ")/D; \r\n";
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
    ScriptWriter script(sink);
    writeHeader(script, transitions);
    std::string line;
    for (std::size_t state = 1; state <= terms.size(); ++state) {
        line.clear();
        for (const Term& term : terms[state - 1])
            appendTerm(line, term);
        writeNumerator(script, state, line);
    }
    writeDenominatorAndFractions(script, terms.size());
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
    return {threads == 1 ? 1 : threads * textsPerWorker, std::min(patterns, patternsPerChunk)};
}

void ExpressionBuilder::writeScript(ScriptSink& sink) const {
    ScriptWriter script(sink);
    writeHeader(script, transitions_);

    // The numerator lines are made in pieces of patternsPerChunk patterns of one state, on
    // several threads for large runs, and written in their order. A piece writes " + " before
    // each of its terms; the first of a line drops it.
    const auto n = static_cast<std::size_t>(std::max(stateCount_, 0));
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
        for (std::size_t index = first; index < last; ++index) {
            const PatternView pattern = patterns_[index];
            // A repeated pattern stands once in a state's list; the tree with no links leads
            // only into the one state of a one-state mechanism.
            if ((!repeated.empty() && repeated[index]) || (pattern.empty() && stateCount_ != 1))
                continue;
            const Term* term = director.termOf(pattern, target);
            if (term == nullptr)
                continue;
            appendTerm(text, *term);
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
            script << "E(" << state << ") = ";
            termWritten = false;
        }
        if (!text.empty()) {
            script << (termWritten ? text : text.substr(3));
            termWritten = true;
        }
        if (lastChunk)
            // A state that no tree leads into has the numerator 0, which keeps the line valid.
            script << (termWritten ? ";\r\n" : "0;\r\n");
    };
    produceInOrder(n * chunksPerState, threads, produce, consume);

    writeDenominatorAndFractions(script, n);
    script.flush();
}

} // namespace lorimel
