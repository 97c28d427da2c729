#pragma once

#include "model/transition.h"
#include "script_printer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimel {

// What a data script needs to read its term matrix: the combined rates R (one per direction
// between two states, ascending link order; each the sum of the rate constants of its lines,
// by the lines whose K entry gives them), the number of terms of every state and the number of
// factors of a term (n - 1; a one-state mechanism has the single term 1 and no matrix).
struct TermMatrixLayout {
    std::size_t stateCount = 0;
    std::size_t factorsPerTerm = 0;
    std::vector<std::vector<std::int32_t>> rateLines; // 1-based lines per entry of R
    std::vector<std::uint64_t> termCounts;            // per state
};

// Writes the term matrix of the expanded form as the data file: for each state in order, a row
// per term of the 1-based positions in R of its factors, as little-endian 32-bit integers. The
// counts of terms land in layout() as the writer passes on.
class TermMatrixPrinter : public ScriptPrinter {
public:
    TermMatrixPrinter(const TransitionList& transitions, std::int32_t stateCount);

    const TermMatrixLayout& layout() const { return layout_; }

    void writeHeader(ScriptWriter&, const TransitionList&, std::size_t) const override {}
    void writeNumeratorStart(ScriptWriter& out, std::size_t state) const override;
    void writePieceStart(ScriptWriter&, std::size_t, bool) const override {}
    void writeNumeratorEnd(ScriptWriter& out, std::size_t state, bool anyTerm) const override;
    void writeDenominatorAndFractions(ScriptWriter&, std::size_t) const override {}
    void writeStatementsHeader(ScriptWriter&, const TransitionList&, std::size_t) const override {}
    void writeStatementsFooter(ScriptWriter&, std::size_t) const override {}

protected:
    // The 1-based positions in R of the term's factors.
    void appendTermText(std::string& text, const Term& term, std::size_t state,
                        std::size_t index) const override;

private:
    std::unordered_map<std::string_view, std::int32_t> positionOfFactor_;
    std::vector<std::string> factors_; // the keys' bytes
    // Filled on the writing thread as the numerators pass.
    mutable TermMatrixLayout layout_;
    mutable std::uint64_t numeratorStart_ = 0;
};

} // namespace lorimel
