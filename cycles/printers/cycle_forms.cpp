/*
 * Writes the cycles' rate products, their flux diagram sums and the common denominator as MATLAB,
 * Python, SymPy or LaTeX text. Each line's rate is spelled once, the products for cycles and
 * in-trees are joined from those spellings, and a writer for the chosen language lays the results
 * out. The same tree enumeration can run without a spelling, which only counts the terms. When
 * writing, all terms are built in memory before any output starts.
 */
#include "cycle_forms.h"

#include "cycles/flux_diagrams.h"
#include "expressions/printers/latex_names.h"
#include "expressions/printers/sympy_printer.h"
#include "expressions/script_writer.h"
#include "trees/in_tree_enumerator.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lorimel {

namespace {

// How a language spells the rates and their products.
class Spelling {
public:
    // Spells every line's rate up front, since the same rates recur in many tree terms. Only a
    // reference to the variables is kept, so they must outlive this object.
    Spelling(OutputLanguage language, const RateVariables& variables)
        : language_(language), variables_(variables) {
        for (std::size_t line = 0; line < variables.lines.size(); ++line)
            lineRates_.push_back(lineRate(line));
    }

    bool latex() const { return language_ == OutputLanguage::Latex; }
    bool matlab() const { return language_ == OutputLanguage::Matlab; }
    bool sympy() const { return language_ == OutputLanguage::Sympy; }
    const char* times() const { return latex() ? " " : "*"; }
    const char* plus() const { return " + "; }

    // The rate of one direction: its lines' rates added, in parentheses when there are several.
    std::string factor(const std::vector<std::size_t>& lines) const {
        if (lines.size() == 1)
            return lineRates_[lines.front()];
        std::string text = "(";
        for (std::size_t n = 0; n < lines.size(); ++n)
            text += (n > 0 ? plus() : "") + lineRates_[lines[n]];
        return text + ")";
    }

private:
    std::string lineRate(std::size_t line) const {
        const RateVariables::Line& fields = variables_.lines[line];
        const std::size_t first = variables_.firstLine[fields.constant];
        std::string text;
        if (latex())
            text = latexName(variables_.constants[fields.constant]);
        else if (matlab())
            text = "K(" + std::to_string(first + 1) + ")";
        else
            text = "K[" + std::to_string(first) + "]";
        // An exponent is written only above 1. Species index 1 with power 2 becomes *C(2)^2 in
        // MATLAB and *C[1]**2 in Python.
        for (const SpeciesPower& factor : fields.concentrations) {
            if (latex()) {
                text += " " + latexSpecies(variables_.species[factor.species]);
                if (factor.power > 1)
                    text += "^{" + std::to_string(factor.power) + "}";
                continue;
            }
            text += matlab() ? "*C(" + std::to_string(factor.species + 1) + ")"
                             : "*C[" + std::to_string(factor.species) + "]";
            if (factor.power > 1)
                text += (matlab() ? "^" : "**") + std::to_string(factor.power);
        }
        return text;
    }

    OutputLanguage language_;
    const RateVariables& variables_;
    std::vector<std::string> lineRates_;
};

// The product of the rates of one direction round the cycle (+ along its states, - against
// them), or "0" where a step of it has no line.
std::string cycleProduct(const MechanismGraph& graph, const Cycle& cycle, bool plus,
                         const Spelling& spelling) {
    std::string text;
    bool first = true;
    for (const GraphDirection* direction : cycleDirections(graph, cycle, plus)) {
        // One missing step makes the whole product zero, so the factors gathered so far are
        // dropped.
        if (direction == nullptr)
            return "0";
        text += (first ? "" : spelling.times()) + spelling.factor(direction->transitions);
        first = false;
    }
    return text;
}

// Each in-tree into `target` as the product of its rates ("1" for the empty tree); `lines`
// maps the graph's transitions to the lines whose rates they carry.
void treeTerms(const MechanismGraph& graph, std::int32_t target,
               const std::vector<std::size_t>* lines, const Spelling* spelling,
               std::vector<std::string>& terms, std::size_t& count) {
    std::vector<std::size_t> mapped;
    forEachInTree(graph, target, [&](const InTree& tree) {
        // Counted before the early return, so that a null spelling gives the number of trees
        // without building text. The count is added to, not reset, which lets callers total
        // several targets.
        ++count;
        if (spelling == nullptr)
            return;
        std::string term;
        for (const InTreeStep& step : tree) {
            // Rates are looked up by the script's line numbers. A contracted graph numbers its
            // transitions afresh, so they are translated through `lines`; without a map the
            // transition's index already is the line.
            mapped.clear();
            for (std::size_t transition : step.direction->transitions)
                mapped.push_back(lines != nullptr ? (*lines)[transition] : transition);
            term += (term.empty() ? "" : spelling->times()) + spelling->factor(mapped);
        }
        // A tree has no steps when its target is the only node, as happens when a cycle holds
        // every state and contracts to one. Its product is 1, so sigma does not vanish.
        terms.push_back(term.empty() ? "1" : term);
    });
}

// The finished text of one cycle. The terms of sigma stay separate so that each writer can split
// the sum in its own way.
struct CycleTexts {
    std::string plus;
    std::string minus;
    std::vector<std::string> diagrams; // the terms of sigma
};

// Collects the terms of D, taking each state in turn as the target. The graph's transitions are
// the script's own lines here, so no map is passed.
std::vector<std::string> denominatorTerms(const MechanismGraph& graph, const Spelling* spelling,
                                          std::size_t& count) {
    std::vector<std::string> terms;
    for (std::int32_t state = 1; state <= graph.stateCount(); ++state)
        treeTerms(graph, state, nullptr, spelling, terms, count);
    return terms;
}

// Collects the terms of sigma as in-trees into node 1, the node that contractCycle joins the
// cycle's states into. The contracted graph lives only for this call; the terms are strings of
// their own.
std::vector<std::string> diagramTerms(const CycleMechanism& mechanism, const Cycle& cycle,
                                      const Spelling* spelling, std::size_t& count) {
    const ContractedGraph contracted = contractCycle(mechanism.graph, mechanism.transitions, cycle);
    std::vector<std::string> terms;
    treeTerms(contracted.graph, 1, &contracted.lines, spelling, terms, count);
    return terms;
}

// A sum in pieces of at most cycleTermsPerStatement terms; one piece "0" for an empty sum.
// SymPy adds the terms of a piece in one sympy.Add, which sorts them once: added one by one, a
// sum of thousands of terms takes SymPy minutes.
std::vector<std::string> pieces(const std::vector<std::string>& terms, const Spelling& spelling) {
    std::vector<std::string> result;
    // With a limit of 3, seven terms would make pieces of 3, 3 and 1.
    for (std::size_t first = 0; first < terms.size(); first += cycleTermsPerStatement) {
        const std::size_t end = std::min(terms.size(), first + cycleTermsPerStatement);
        // A single term is left bare, since there is nothing to add.
        const bool added = spelling.sympy() && end - first > 1;
        std::string piece = added ? "sympy.Add(" : "";
        for (std::size_t t = first; t < end; ++t)
            piece += (t == first ? "" : added ? ", " : spelling.plus()) + terms[t];
        result.push_back(added ? piece + ")" : piece);
    }
    // Without this piece the writers would emit no statement for an empty sum, and D would stay
    // undefined in the script.
    if (result.empty())
        result.emplace_back("0");
    return result;
}

// A cycle through states 1, 2 and 3 that is marked independent reads "1 2 3 (independent)".
std::string stateList(const Cycle& cycle) {
    std::string text;
    for (std::size_t i = 0; i < cycle.states.size(); ++i)
        text += (i > 0 ? " " : "") + std::to_string(cycle.states[i]);
    return text + (cycle.independent ? " (independent)" : "");
}

// The first comment's two lines.
const char* const lead = "The cycles of the mechanism and their fluxes by Hill's method, per unit";
const char* const leadEnd = "of total enzyme, written by lorimel-cli.";

// `cycles` holds the texts and `listed` the states of the same cycles in the same order, so one
// index serves both. MATLAB counts from 1, hence the + 1 on every index written.
void writeMatlab(const CycleMechanism& mechanism, const std::vector<CycleTexts>& cycles,
                 const std::vector<Cycle>& listed, const std::vector<std::string>& denominator,
                 const Spelling& spelling, ScriptWriter& out) {
    const RateVariables& variables = mechanism.variables;
    out << "function [pi_plus, pi_minus, sigma, flux_plus, flux_minus, net_flux] = "
           "CycleFluxes(K, C)\n% "
        << lead << "\n% " << leadEnd
        << "\n% K(i) is the rate constant of line i (a name on several lines takes its first "
           "line's\n% value), C(j) the concentration of species j:\n";
    for (std::size_t c = 0; c < variables.constants.size(); ++c)
        out << "%   K(" << variables.firstLine[c] + 1 << ") " << variables.constants[c] << "\n";
    for (std::size_t s = 0; s < variables.species.size(); ++s)
        out << "%   C(" << s + 1 << ") " << variables.species[s] << "\n";
    out << "% Cycle i by its states, the + direction along them; sigma(i) is the sum over its "
           "flux\n% diagrams, D the sum over every state of its in-trees:\n";
    for (std::size_t c = 0; c < listed.size(); ++c)
        out << "%   " << c + 1 << ": " << stateList(listed[c]) << "\n";
    const std::string count = std::to_string(cycles.size());
    // Sets the three results up as column vectors of equal length, which the elementwise products
    // at the end rely on.
    for (const char* name : {"pi_plus", "pi_minus", "sigma"})
        out << name << " = zeros(" << count << ", 1);\n";
    // Spreads a long sum over several statements. MATLAB has no += operator, so the later ones
    // repeat the name: pieces a and b give D = a; and then D = D + b;.
    auto assign = [&](const std::string& name, const std::vector<std::string>& sum) {
        for (std::size_t p = 0; p < sum.size(); ++p)
            out << name << " = " << (p > 0 ? name + " + " : "") << sum[p] << ";\n";
    };
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        const std::string index = "(" + std::to_string(c + 1) + ")";
        out << "pi_plus" << index << " = " << cycles[c].plus << ";\npi_minus" << index << " = "
            << cycles[c].minus << ";\n";
        assign("sigma" + index, pieces(cycles[c].diagrams, spelling));
    }
    assign("D", pieces(denominator, spelling));
    out << "flux_plus = pi_plus .* sigma / D;\nflux_minus = pi_minus .* sigma / D;\n"
           "net_flux = (pi_plus - pi_minus) .* sigma / D;\nend\n";
}

// Serves both Python forms. Plain Python puts the calculation in a function of K and C, while
// SymPy gets a flat script that defines K and C as symbols first; the assignments in between
// differ only in indentation and in how the sums are spelled.
void writePython(const CycleMechanism& mechanism, const std::vector<CycleTexts>& cycles,
                 const std::vector<Cycle>& listed, const std::vector<std::string>& denominator,
                 bool sympy, const Spelling& spelling, ScriptWriter& out) {
    const RateVariables& variables = mechanism.variables;
    const std::string indent = sympy ? "" : "    ";
    out << "\"\"\"" << lead << "\n" << leadEnd << "\"\"\"\n";
    if (sympy) {
        out << "import sympy\n\n# K[i] is the rate constant of line i + 1, C[j] the "
               "concentration of species j + 1.\nK = [";
        // K gets one entry per line, not per name, because rates index it by line. A repeated name
        // gives equal symbols, so the list keeps its positions.
        for (std::size_t line = 0; line < variables.lines.size(); ++line)
            out << (line > 0 ? ", " : "") << "sympy.Symbol("
                << pythonStringLiteral(variables.constants[variables.lines[line].constant]) << ")";
        out << "]\nC = [";
        for (std::size_t s = 0; s < variables.species.size(); ++s)
            out << (s > 0 ? ", " : "") << "sympy.Symbol("
                << pythonStringLiteral(variables.species[s]) << ")";
        out << "]\n";
    } else {
        out << "\n# K[i] is the rate constant of line i + 1 (a name on several lines takes its "
               "first line's\n# value), C[j] the concentration of species j + 1:\n";
        for (std::size_t c = 0; c < variables.constants.size(); ++c)
            out << "#   K[" << variables.firstLine[c] << "] "
                << pythonStringLiteral(variables.constants[c]) << "\n";
        for (std::size_t s = 0; s < variables.species.size(); ++s)
            out << "#   C[" << s << "] " << pythonStringLiteral(variables.species[s]) << "\n";
    }
    out << "# Cycle i by its states, the + direction along them; sigma[i] is the sum over its "
           "flux\n# diagrams, D the sum over every state of its in-trees:\n";
    for (std::size_t c = 0; c < listed.size(); ++c)
        out << "#   [" << c << "] " << stateList(listed[c]) << "\n";
    if (!sympy)
        out << "\n\ndef cycle_fluxes(K, C):\n    \"\"\"Return pi_plus, pi_minus, sigma, "
               "flux_plus, flux_minus and net_flux, each a list by\n    cycle.\"\"\"\n";
    const std::string count = std::to_string(cycles.size());
    // The lists need their full length first, because the statements below assign to single
    // elements and Python cannot assign past a list's end.
    for (const char* name : {"pi_plus", "pi_minus", "sigma"})
        out << indent << name << " = [0] * " << count << "\n";
    // The first piece replaces the initial value and the later ones add to it: pieces a and b give
    // sigma[0] = a and then sigma[0] += b.
    auto assign = [&](const std::string& name, const std::vector<std::string>& sum) {
        for (std::size_t p = 0; p < sum.size(); ++p)
            out << indent << name << (p > 0 ? " += " : " = ") << sum[p] << "\n";
    };
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        const std::string index = "[" + std::to_string(c) + "]";
        out << indent << "pi_plus" << index << " = " << cycles[c].plus << "\n"
            << indent << "pi_minus" << index << " = " << cycles[c].minus << "\n";
        assign("sigma" + index, pieces(cycles[c].diagrams, spelling));
    }
    // D is one number shared by all cycles, and it must be assigned before the flux lines that
    // divide by it.
    assign("D", pieces(denominator, spelling));
    out << indent << "flux_plus = [p * s / D for p, s in zip(pi_plus, sigma)]\n"
        << indent << "flux_minus = [m * s / D for m, s in zip(pi_minus, sigma)]\n"
        << indent << "net_flux = [(p - m) * s / D for p, m, s in zip(pi_plus, pi_minus, sigma)]\n";
    if (!sympy)
        out << "    return pi_plus, pi_minus, sigma, flux_plus, flux_minus, net_flux\n";
}

// A sum typeset over several lines of the align*, four terms a line.
std::string latexSum(const std::vector<std::string>& terms) {
    if (terms.empty())
        return "0";
    std::string text;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        // Breaks the line before terms 4, 8 and so on, counted from 0, so six terms stand as four
        // and two. The & puts each continued line at the alignment point of the equals signs.
        if (t > 0)
            text += t % 4 == 0 ? " \\\\\n  &\\quad + " : " + ";
        text += terms[t];
    }
    return text;
}

// Takes no spelling, since the terms arrive as finished LaTeX. Sums are not cut into statements
// here, only wrapped over lines by latexSum.
void writeLatex(const std::vector<CycleTexts>& cycles, const std::vector<Cycle>& listed,
                const std::vector<std::string>& denominator, bool wholeDocument,
                ScriptWriter& out) {
    // Without the preamble the output is a fragment, and the document that includes it has to load
    // amsmath for align*. \allowdisplaybreaks lets a long display run over several pages.
    if (wholeDocument)
        out << "\\documentclass{article}\n\\usepackage{amsmath}\n\\allowdisplaybreaks\n"
               "\\begin{document}\n";
    out << "% " << lead << "\n% " << leadEnd
        << "\n% Cycle i by its states, the + direction along them; Sigma_i is the sum over its "
           "flux\n% diagrams, D the sum over every state of its in-trees.\n\\begin{align*}\n";
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        const std::string i = std::to_string(c + 1);
        out << "&\\text{cycle " << i << ": states " << stateList(listed[c]) << "} \\\\\n"
            << "\\Pi^{+}_{" << i << "} &= " << cycles[c].plus << " \\\\\n"
            << "\\Pi^{-}_{" << i << "} &= " << cycles[c].minus << " \\\\\n"
            << "\\Sigma_{" << i << "} &= " << latexSum(cycles[c].diagrams) << " \\\\\n";
    }
    // These rows close the display. Every row before D ends in a line break, but D does not, as a
    // trailing one would add an empty row.
    out << "J^{+}_{i} &= \\frac{\\Pi^{+}_{i} \\Sigma_{i}}{D}, \\quad J^{-}_{i} = "
           "\\frac{\\Pi^{-}_{i} \\Sigma_{i}}{D}, \\quad J_{i} = J^{+}_{i} - J^{-}_{i} \\\\\n"
        << "D &= " << latexSum(denominator) << "\n\\end{align*}\n";
    if (wholeDocument)
        out << "\\end{document}\n";
}

} // namespace

// Runs the enumerations of writeCycleForm without a spelling, so the result is the number of terms
// in D and in all the sigmas together. The two directional products of each cycle are not counted.
std::size_t cycleFormTermCount(const CycleMechanism& mechanism, const std::vector<Cycle>& cycles) {
    std::size_t count = 0;
    denominatorTerms(mechanism.graph, nullptr, count);
    for (const Cycle& cycle : cycles)
        diagramTerms(mechanism, cycle, nullptr, count);
    return count;
}

// Builds the texts in the order of `cycles`, which the writers depend on when they pair the two
// lists by index. `wholeDocument` affects LaTeX only.
void writeCycleForm(const CycleMechanism& mechanism, const std::vector<Cycle>& cycles,
                    OutputLanguage language, bool wholeDocument, ByteSink& sink) {
    const Spelling spelling(language, mechanism.variables);
    std::size_t count = 0;
    std::vector<CycleTexts> texts;
    for (const Cycle& cycle : cycles)
        texts.push_back({cycleProduct(mechanism.graph, cycle, true, spelling),
                         cycleProduct(mechanism.graph, cycle, false, spelling),
                         diagramTerms(mechanism, cycle, &spelling, count)});
    const std::vector<std::string> denominator =
        denominatorTerms(mechanism.graph, &spelling, count);
    ScriptWriter out(sink);
    switch (language) {
    case OutputLanguage::Matlab:
        writeMatlab(mechanism, texts, cycles, denominator, spelling, out);
        break;
    case OutputLanguage::Python:
    case OutputLanguage::Sympy:
        writePython(mechanism, texts, cycles, denominator, language == OutputLanguage::Sympy,
                    spelling, out);
        break;
    case OutputLanguage::Latex:
        writeLatex(texts, cycles, denominator, wholeDocument, out);
        break;
    }
    out.flush();
}

} // namespace lorimel
