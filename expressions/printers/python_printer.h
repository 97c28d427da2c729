#pragma once

#include "script_printer.h"

namespace lorimel {

// A Python module with the function `expression(K)`, which returns the lists E and F and the
// number D; `expression(K, C)` where the rate fields carry concentrations (C[j] the
// concentration of species j + 1, in order of first appearance). It needs python3 alone; K and
// C may be lists, tuples or NumPy arrays (K[i] the rate constant of line i + 1; arrays of rows
// give E, F and D for every column at once). Sums are
// written as statements of at most termsPerStatement terms (E[2] += ...), within what Python's
// compiler takes. The data script needs NumPy.
class PythonPrinter : public ScriptPrinter {
public:
    static constexpr std::size_t termsPerStatement = 1000;

    explicit PythonPrinter(FormNames names = {});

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

private:
    // The module's docstring, then the function's definition line and its own comments.
    void writeFunctionStart(ScriptWriter& out, std::string_view what) const;
    // `def expression(K):` or `(K, C)`, its docstring and its comments.
    void writeFunctionDefinition(ScriptWriter& out) const;
};

} // namespace lorimel
