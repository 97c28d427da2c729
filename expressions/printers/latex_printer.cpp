#include "latex_printer.h"

#include "latex_names.h"
#include "model/text_bytes.h"

#include <cstdint>
#include <vector>

namespace lorimel {

namespace {

ScriptPrinter::Spelling latexSpelling() {
    ScriptPrinter::Spelling spelling;
    spelling.multiply = " ";
    spelling.breakEvery = LatexPrinter::termsPerLine;
    return spelling;
}

} // namespace

LatexPrinter::LatexPrinter(const TransitionList& transitions, bool wholeDocument)
    : ScriptPrinter(latexSpelling()), wholeDocument_(wholeDocument) {
    // The factor text of a direction is its name, or (a+b) for parallel lines in file order.
    std::unordered_map<std::uint64_t, std::vector<std::string_view>> namesOfDirection;
    std::vector<std::uint64_t> order;
    for (const Transition& transition : transitions) {
        const std::uint64_t key =
            (std::uint64_t{static_cast<std::uint32_t>(transition.fromState)} << 32) |
            static_cast<std::uint32_t>(transition.toState);
        auto& names = namesOfDirection[key];
        if (names.empty())
            order.push_back(key);
        names.push_back(untilNul(transition.rateName));
    }
    for (std::uint64_t key : order) {
        const std::vector<std::string_view>& names = namesOfDirection[key];
        if (names.size() == 1) {
            typesetFactor_.try_emplace(std::string(names.front()), latexName(names.front()));
            continue;
        }
        std::string factor = "(";
        std::string typeset = "(";
        for (std::size_t k = 0; k < names.size(); ++k) {
            factor += (k > 0 ? "+" : "");
            factor += names[k];
            typeset += (k > 0 ? " + " : "");
            typeset += latexName(names[k]);
        }
        typesetFactor_.try_emplace(factor + ")", typeset + ")");
    }
}

void LatexPrinter::writeHeader(ScriptWriter& out, const TransitionList&, std::size_t) const {
    if (wholeDocument_)
        out << "\\documentclass{article}\n\\usepackage{amsmath}\n\\allowdisplaybreaks\n"
               "\\begin{document}\n";
    out << "% Steady-state rate equations written by lorimel-cli: E_{i} is the sum of the tree "
           "products of state i.\n\\begin{align*}\n";
}

void LatexPrinter::writeNumeratorStart(ScriptWriter& out, std::size_t state) const {
    out << "E_{" << state << "} &= ";
}

void LatexPrinter::writePieceStart(ScriptWriter& out, std::size_t, bool first) const {
    if (!first)
        out << " \\\\\n  &\\quad + ";
}

void LatexPrinter::appendBreak(std::string& text, std::size_t) const {
    text += " \\\\\n  &\\quad + ";
}

void LatexPrinter::appendTermText(std::string& text, const Term& term, std::size_t state,
                                  std::size_t index) const {
    Term typeset;
    typeset.reserve(term.size());
    for (std::string_view factor : term) {
        auto found = typesetFactor_.find(std::string(factor));
        typeset.push_back(found == typesetFactor_.end() ? factor : std::string_view(found->second));
    }
    ScriptPrinter::appendTermText(text, typeset, state, index);
}

void LatexPrinter::writeNumeratorEnd(ScriptWriter& out, std::size_t, bool anyTerm) const {
    out << (anyTerm ? " \\\\\n" : "0 \\\\\n");
}

void LatexPrinter::writeDenominatorAndFractions(ScriptWriter& out, std::size_t n) const {
    out << "D &= ";
    for (std::size_t state = 1; state <= n; ++state)
        out << (state > 1 ? " + " : "") << "E_{" << state << "}";
    for (std::size_t state = 1; state <= n; ++state)
        out << " \\\\\nF_{" << state << "} &= \\frac{E_{" << state << "}}{D}";
    out << "\n\\end{align*}\n";
    if (wholeDocument_)
        out << "\\end{document}\n";
}

} // namespace lorimel
