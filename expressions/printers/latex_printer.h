#pragma once

#include "script_printer.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimel {

// The numerators, D and F typeset for amsmath's align* environment: names by latexName,
// products by juxtaposition, parallel transitions as (k_{-1} + k_{2}), termsPerLine terms to a
// line of a long sum. A fragment to \input into a document that loads amsmath, or with
// `wholeDocument` a document of its own for pdflatex. Where the rate fields carry
// concentrations a rate is typeset k_{1}[\mathrm{A}]; where the file names its states, E, F and
// their subscripts take the names (E_{\mathrm{EA}}). Above mostTerms terms in all the front
// end refuses it: no page holds such a sum.
class LatexPrinter : public ScriptPrinter {
public:
    static constexpr std::size_t termsPerLine = 4;
    static constexpr std::size_t mostTerms = 1000;

    LatexPrinter(const TransitionList& transitions, bool wholeDocument, FormNames names = {});

    void writeHeader(ScriptWriter& out, const TransitionList& transitions,
                     std::size_t stateCount) const override;
    void writeNumeratorStart(ScriptWriter& out, std::size_t state) const override;
    void writePieceStart(ScriptWriter& out, std::size_t state, bool first) const override;
    void writeNumeratorEnd(ScriptWriter& out, std::size_t state, bool anyTerm) const override;
    void writeDenominatorAndFractions(ScriptWriter& out, std::size_t stateCount) const override;

    // The statement form is not typeset: the front end refuses --compact for LaTeX.
    void writeStatementsHeader(ScriptWriter&, const TransitionList&, std::size_t) const override {}
    void writeStatementsFooter(ScriptWriter&, std::size_t) const override {}

protected:
    void appendBreak(std::string& text, std::size_t state) const override;
    void appendTermText(std::string& text, const Term& term, std::size_t state,
                        std::size_t index) const override;

private:
    // The subscript of a state: its name where the file names them, else its number.
    std::string stateLabel(std::size_t state) const;

    bool wholeDocument_;
    std::vector<std::string> stateLabels_; // by state - 1; empty without state names
    // The typeset text of every factor, by the factor text of the terms.
    std::unordered_map<std::string, std::string> typesetFactor_;
};

} // namespace lorimel
