#pragma once

#include "script_printer.h"

namespace lorimel {

// A Python module for SymPy: a Symbol for every distinct rate-constant name (named as in the
// file), the list K of the symbol of every line, and the expressions E (a list), D and F (a
// list). Where the rate fields carry concentrations, a Symbol for every rate constant and
// species, K the constant of every line and C the concentration of every species, in order of
// first appearance. Numerators are built as sympy.Add of parts of at most termsPerPart terms, which
// keeps each statement within what Python's compiler takes and the building linear in the terms.
// The module's own names besides E, D, F, K and sympy begin with an underscore.
class SympyPrinter : public ScriptPrinter {
public:
    static constexpr std::size_t termsPerPart = 1000;

    explicit SympyPrinter(FormNames names = {});

    void writeHeader(ScriptWriter& out, const TransitionList& transitions,
                     std::size_t stateCount) const override;
    void writeNumeratorStart(ScriptWriter& out, std::size_t state) const override;
    void writePieceStart(ScriptWriter& out, std::size_t state, bool first) const override;
    void writePieceEnd(ScriptWriter& out, std::size_t state) const override;
    void writeNumeratorEnd(ScriptWriter& out, std::size_t state, bool anyTerm) const override;
    void writeDenominatorAndFractions(ScriptWriter& out, std::size_t stateCount) const override;

    void writeStatementsHeader(ScriptWriter& out, const TransitionList& transitions,
                               std::size_t stateCount) const override;
    void writeStatementsFooter(ScriptWriter&, std::size_t) const override {}

protected:
    void appendBreak(std::string& text, std::size_t state) const override;
    void appendVariable(std::string& text, const Variable& variable) const override;
    void appendNumeratorSum(std::string& text) const override;

private:
    // `import sympy`, the comments, the symbols and the lists K (and C).
    void writeSymbols(ScriptWriter& out, const TransitionList& transitions) const;
};

// `text` as a Python string literal in double quotes: backslashes, quotes and bytes outside
// printable ASCII escaped.
std::string pythonStringLiteral(std::string_view text);

} // namespace lorimel
