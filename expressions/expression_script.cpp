// The expression script: the MATLAB function Expression(K) built from the Terms of every state.
#include "expression_script.h"

#include "model/text_bytes.h"

#include <ostream>
#include <sstream>

namespace lorimel {

namespace {

// Collects the script in a wide buffer and hands it to the stream in large blocks, so that the
// stream sees one call per block rather than one per piece.
class ScriptWriter {
public:
    explicit ScriptWriter(std::wostream& out) : out_(out) { buffer_.reserve(blockSize * 2); }
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;
    ~ScriptWriter() { flush(); }

    // Fixed ASCII pieces.
    ScriptWriter& operator<<(const char* ascii) {
        for (; *ascii != '\0'; ++ascii)
            buffer_.push_back(static_cast<wchar_t>(*ascii));
        return spill();
    }
    // Model bytes: each byte becomes the character of the same code.
    ScriptWriter& bytes(std::string_view text) {
        for (char c : text)
            buffer_.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        return spill();
    }
    ScriptWriter& operator<<(std::size_t number) {
        char digits[24];
        std::size_t length = 0;
        do {
            digits[length++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (length > 0)
            buffer_.push_back(static_cast<wchar_t>(digits[--length]));
        return spill();
    }

    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr std::size_t blockSize = 1 << 16;

    ScriptWriter& spill() {
        if (buffer_.size() >= blockSize)
            flush();
        return *this;
    }

    std::wostream& out_;
    std::wstring buffer_;
};

} // namespace

void ExpressionBuilder::writeScript(std::wostringstream& out) const {
    out.str(std::wstring());
    out.clear();
    writeScript(static_cast<std::wostream&>(out));
}

void ExpressionBuilder::writeScript(std::wostream& out) const {
    writeExpressionScript(out, transitions_, stateTerms(statePatterns()));
}

void writeExpressionScript(std::wostream& out, const TransitionList& transitions,
                           const StateTerms& terms) {
    ScriptWriter script(out);
    script << "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n";
    for (std::size_t position = 0; position < transitions.size(); ++position) {
        script.bytes(untilNul(transitions[position].rateName)) << " = K(" << position + 1
                                                               << ")\r\n";
    }
    script << "\r\n%% numerator \r\n ";

    for (std::size_t state = 1; state <= terms.size(); ++state) {
        script << "E(" << state << ") = ";
        const std::vector<Term>& sum = terms[state - 1];
        // A state that no tree leads into has the numerator 0, which keeps the line valid.
        if (sum.empty())
            script << "0";
        for (std::size_t k = 0; k < sum.size(); ++k) {
            if (k > 0)
                script << " + ";
            // The tree of a one-state mechanism has no factors: its product is 1.
            if (sum[k].empty())
                script << "1";
            for (std::size_t f = 0; f < sum[k].size(); ++f) {
                if (f > 0)
                    script << "*";
                script.bytes(sum[k][f]);
            }
        }
        script << ";\r\n";
    }

    const auto n = terms.size();
    script << "\r\n%% denominator\r\n D = ";
    if (n == 0)
        script << "0";
    for (std::size_t state = 1; state <= n; ++state)
        script << "E(" << state << (state < n ? ") + " : ")");
    script << ";\r\n\r\n%% fractions \r\n ";
    for (std::size_t state = 1; state <= n; ++state)
        script << "F(" << state << ") = " << "E(" << state << ")/D; \r\n";
}

} // namespace lorimel
