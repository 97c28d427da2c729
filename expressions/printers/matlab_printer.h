#pragma once

#include "script_printer.h"

namespace lorimel {

// The MATLAB and Octave function `[E F D] = Expression(K)`, or `Expression(K, C)` in the split,
// statement and data scripts of a mechanism whose rate fields carry concentrations.
//
// The expanded shape is today's script byte for byte: lines end with CR LF, a numerator is one
// statement however long. The split shape ends lines with LF and keeps each statement within
// termsPerStatement terms (E(3) = E(3) + ...), which Octave's parser takes at any size. The
// statement and data scripts end lines with LF.
class MatlabPrinter : public ScriptPrinter {
public:
    enum class Shape { Expanded, Split };
    static constexpr std::size_t termsPerStatement = 1000;

    explicit MatlabPrinter(Shape shape = Shape::Expanded, FormNames names = {});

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

    bool supportsData() const override { return true; }
    void writeDataScript(ScriptWriter& out, const TermMatrixLayout& layout) const override;

protected:
    void appendBreak(std::string& text, std::size_t state) const override;

private:
    bool split() const { return shape_ == Shape::Split; }
    void writeFunctionLine(ScriptWriter& out) const;

    Shape shape_;
};

} // namespace lorimel
