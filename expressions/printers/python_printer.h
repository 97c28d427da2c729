#pragma once

#include "script_printer.h"

namespace lorimel {

// A Python module with the function `expression(K)`, which returns the lists E and F and the
// number D. It needs python3 alone; K may be a list, a tuple or a NumPy array (K[i] the rate
// constant of line i + 1; an array of rows gives E, F and D for every column at once). Sums are
// written as statements of at most termsPerStatement terms (E[2] += ...), within what Python's
// compiler takes. The data script needs NumPy.
class PythonPrinter : public ScriptPrinter {
public:
    static constexpr std::size_t termsPerStatement = 1000;

    PythonPrinter();

    void writeHeader(ScriptWriter& out, const TransitionList& transitions,
                     std::size_t stateCount) const override;
    void writePieceStart(ScriptWriter& out, std::size_t state, bool first) const override;
    void writePieceEnd(ScriptWriter& out, std::size_t state) const override;
    void writeNumeratorEnd(ScriptWriter&, std::size_t, bool) const override {}
    void writeDenominatorAndFractions(ScriptWriter& out, std::size_t stateCount) const override;

    void writeStatementsHeader(ScriptWriter& out, const TransitionList& transitions,
                               std::size_t stateCount) const override;
    void writeStatementsFooter(ScriptWriter& out, std::size_t stateCount) const override;

    bool supportsData() const override { return true; }
    void writeDataScript(ScriptWriter& out, const TermMatrixLayout& layout) const override;

protected:
    void appendBreak(std::string& text, std::size_t state) const override;
};

} // namespace lorimel
