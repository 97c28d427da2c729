/*
 * Typesets the steady-state equations as rows of one align* environment, with a whole document
 * around it if asked. The constructor prepares the typeset text of each factor, keyed by the plain
 * factor text that the terms carry, and the label of each named state. While terms are written,
 * appendTermText only looks factors up and hands the result to ScriptPrinter. The header opens the
 * environment that writeDenominatorAndFractions closes, so the two must be written as a pair
 * around the numerators.
 */
#include "latex_printer.h"

#include "latex_names.h"
#include "model/text_bytes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace lorimel {

namespace {

// A space as the multiplication sign sets products by juxtaposition, k_{1} k_{2}.
ScriptPrinter::Spelling latexSpelling() {
    ScriptPrinter::Spelling spelling;
    spelling.multiply = " ";
    spelling.breakEvery = LatexPrinter::termsPerLine;
    return spelling;
}

// A state's name as a subscript: upright, with underscores escaped; any other byte as
// latexName writes it.
std::string latexStateName(std::string_view name) {
    // A plain name bypasses latexName, which would split it: E1 stays \mathrm{E1} here instead of
    // E_{1}, and E_S becomes \mathrm{E\_S}.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    if (!plain)
        return latexName(name);
    std::string text = "\\mathrm{";
    for (char c : name) {
        if (c == '_')
            text += '\\';
        text += c;
    }
    return text + "}";
}

} // namespace

// The names argument is moved into the base class, so the body reads them through this->names();
// the bare name would mean the emptied parameter.
LatexPrinter::LatexPrinter(const TransitionList& transitions, bool wholeDocument, FormNames names)
    : ScriptPrinter(latexSpelling(), std::move(names)), wholeDocument_(wholeDocument) {
    // The rate of a line: its name, or where the fields carry concentrations the constant times
    // the species, k_{1}[\mathrm{A}].
    const std::optional<RateVariables>& rates = this->names().rates;
    // Reads the parsed line at the same index as the transition, so rates->lines must run parallel
    // to the transition list. A power of 1 is left out: k1 with A once and B twice gives
    // k_{1}[\mathrm{A}][\mathrm{B}]^{2}.
    auto typesetLine = [&](std::size_t line) {
        if (!rates)
            return latexName(untilNul(transitions[line].rateName));
        const RateVariables::Line& read = rates->lines[line];
        std::string typeset = latexName(rates->constants[read.constant]);
        for (const SpeciesPower& factor : read.concentrations) {
            typeset += latexSpecies(rates->species[factor.species]);
            if (factor.power > 1)
                typeset += "^{" + std::to_string(factor.power) + "}";
        }
        return typeset;
    };
    // The factor text of a direction is its name, or (a+b) for parallel lines in file order.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> linesOfDirection;
    // Directions in order of first appearance. The map above has no fixed order, and try_emplace
    // keeps the first entry for a repeated factor text, so walking this list makes the outcome
    // depend on the file alone.
    std::vector<std::uint64_t> order;
    for (std::size_t line = 0; line < transitions.size(); ++line) {
        const Transition& transition = transitions[line];
        // The from state fills the upper 32 bits and the to state the lower: 1 to 2 gives
        // 0x0000000100000002. The casts to 32 unsigned bits keep a negative number from spreading
        // into the other half.
        const std::uint64_t key =
            (std::uint64_t{static_cast<std::uint32_t>(transition.fromState)} << 32) |
            static_cast<std::uint32_t>(transition.toState);
        auto& lines = linesOfDirection[key];
        if (lines.empty())
            order.push_back(key);
        lines.push_back(line);
    }
    for (std::uint64_t key : order) {
        const std::vector<std::size_t>& lines = linesOfDirection[key];
        if (lines.size() == 1) {
            typesetFactor_.try_emplace(std::string(untilNul(transitions[lines.front()].rateName)),
                                       typesetLine(lines.front()));
            continue;
        }
        std::string factor = "(";
        std::string typeset = "(";
        // Builds the key and its typeset form side by side: lines km1 and k2 give the key (km1+k2)
        // and the text (k_{-1} + k_{2}). The key must match the factor text of the terms exactly,
        // without spaces, or the lookup in appendTermText misses.
        for (std::size_t k = 0; k < lines.size(); ++k) {
            factor += (k > 0 ? "+" : "");
            factor += untilNul(transitions[lines[k]].rateName);
            typeset += (k > 0 ? " + " : "");
            typeset += typesetLine(lines[k]);
        }
        typesetFactor_.try_emplace(factor + ")", typeset + ")");
    }
    for (const std::string& state : this->names().states)
        stateLabels_.push_back(latexStateName(state));
}

std::string LatexPrinter::stateLabel(std::size_t state) const {
    // States count from 1. Without state names the label list is empty, so the number itself is
    // returned.
    return state <= stateLabels_.size() ? stateLabels_[state - 1] : std::to_string(state);
}

void LatexPrinter::writeHeader(ScriptWriter& out, const TransitionList&, std::size_t) const {
    if (wholeDocument_)
        out << "\\documentclass{article}\n\\usepackage{amsmath}\n\\allowdisplaybreaks\n"
               "\\begin{document}\n";
    if (stateLabels_.empty())
        out << "% Steady-state rate equations written by lorimel-cli: E_{i} is the sum of the "
               "tree products of state i.\n";
    else
        out << "% Steady-state rate equations written by lorimel-cli: E_{X} is the sum of the "
               "tree products of the state named X.\n";
    if (takesConcentrations())
        out << "% k_{1}[\\mathrm{A}] is the rate constant k1 times the concentration of A.\n";
    out << "\\begin{align*}\n";
}

void LatexPrinter::writeNumeratorStart(ScriptWriter& out, std::size_t state) const {
    out << "E_{" << stateLabel(state) << "} &= ";
}

// Ends the row and starts an indented one with the same text as appendBreak, so a border between
// pieces looks like a break within one.
void LatexPrinter::writePieceStart(ScriptWriter& out, std::size_t, bool first) const {
    if (!first)
        out << " \\\\\n  &\\quad + ";
}

void LatexPrinter::appendBreak(std::string& text, std::size_t) const {
    text += " \\\\\n  &\\quad + ";
}

void LatexPrinter::appendTermText(std::string& text, const Term& term, std::size_t state,
                                  std::size_t index) const {
    // Holds views into the strings of typesetFactor_, which stays unchanged while the base class
    // reads them. A factor that is not in the map passes through as it is.
    Term typeset;
    typeset.reserve(term.size());
    for (std::string_view factor : term) {
        auto found = typesetFactor_.find(std::string(factor));
        typeset.push_back(found == typesetFactor_.end() ? factor : std::string_view(found->second));
    }
    ScriptPrinter::appendTermText(text, typeset, state, index);
}

void LatexPrinter::writeNumeratorEnd(ScriptWriter& out, std::size_t, bool anyTerm) const {
    // A state without terms gets the right-hand side 0. The row is ended in both cases, because
    // the row of D follows.
    out << (anyTerm ? " \\\\\n" : "0 \\\\\n");
}

void LatexPrinter::writeDenominatorAndFractions(ScriptWriter& out, std::size_t n) const {
    out << "D &= ";
    for (std::size_t state = 1; state <= n; ++state)
        out << (state > 1 ? " + " : "") << "E_{" << stateLabel(state) << "}";
    // The row end comes before each fraction, not after it, so the last row has none; a trailing
    // one would add an empty row to align*.
    for (std::size_t state = 1; state <= n; ++state) {
        const std::string label = stateLabel(state);
        out << " \\\\\nF_{" << label << "} &= \\frac{E_{" << label << "}}{D}";
    }
    out << "\n\\end{align*}\n";
    if (wholeDocument_)
        out << "\\end{document}\n";
}

} // namespace lorimel
