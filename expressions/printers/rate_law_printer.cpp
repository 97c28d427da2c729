/*
 * Writes a rate law as a Python function, as SymPy expressions or as LaTeX equations. Each form
 * first settles how every constant and species is spelled, then turns the coefficients into text
 * one at a time. Python and SymPy give each coefficient a variable and build N and D from those,
 * so the assignments must come in that order, with v last. LaTeX has no such variables and sets
 * each coefficient directly before its monomial.
 */
#include "rate_law_printer.h"

#include "expressions/script_writer.h"
#include "latex_names.h"
#include "polynomial_text.h"
#include "rate_law_names.h"
#include "sympy_printer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lorimel {

namespace {

// How a form refers to each rate constant and species, and spells polynomials of them.
struct Spelled {
    // Spells the operators; the two lists beside it supply the names, looked up by the variable
    // index of each factor.
    PolynomialText polynomials;
    std::vector<std::string> constants; // by canonical number
    std::vector<std::string> species;
};

// Coefficient i of a sum as text pieces of at most `termsPerPiece` terms each (one piece when
// it is factored); each piece begins without a leading plus.
std::vector<std::string> coefficientPieces(const RateLaw& law, const CoefficientSum& sum,
                                           std::size_t i, const Spelled& spelled,
                                           std::size_t termsPerPiece) {
    std::vector<std::string> pieces;
    // Only short coefficients are factored; longer ones are written expanded, and only these are
    // split.
    if (sum.termCount(i) <= RateLaw::factorTermLimit) {
        pieces.emplace_back();
        spelled.polynomials.factored(pieces.back(), law.factoredCoefficient(sum, i),
                                     spelled.constants);
        return pieces;
    }
    // With 2,500 terms and pieces of 1,000 the ranges are 0 to 999, 1,000 to 1,999 and 2,000 to
    // 2,499. The piece size must be above zero here, or the loop would not advance.
    for (std::size_t first = 0; first < sum.termCount(i); first += termsPerPiece) {
        pieces.emplace_back();
        spelled.polynomials.expanded(pieces.back(), sum, i, first,
                                     std::min(sum.termCount(i), first + termsPerPiece),
                                     spelled.constants);
    }
    return pieces;
}

std::string subject(const StepSelection& selection, const NamedMechanism& named) {
    // Forming steps take precedence over link fluxes, which are described below by their state
    // numbers: weight 2 from state 1 to state 3 reads "2 x 1 -> 3".
    if (!selection.formingSteps.empty())
        return "the formation of species " + pythonStringLiteral(selection.species) + " (" +
               formingStepsText(selection, named) + ")";
    std::string steps;
    for (std::size_t k = 0; k < selection.steps.size(); ++k) {
        const SelectedStep& step = selection.steps[k];
        steps += k > 0 ? " + " : "";
        steps += step.weight != 1 ? std::to_string(step.weight) + " x " : "";
        steps += std::to_string(step.from) + " -> " + std::to_string(step.to);
    }
    if (!selection.species.empty())
        return "the formation of species " + pythonStringLiteral(selection.species) + " (" + steps +
               ")";
    return (selection.steps.size() == 1 ? "the step " : "the steps ") + steps;
}

// The Python and SymPy forms: assignments of the names, the coefficients, N, D and v.
void writePython(const RateLaw& law, bool sympy, const NamedMechanism& named, ScriptWriter& out) {
    const RateLawNames names = rateLawNames(law);
    const std::string indent = sympy ? "" : "    ";
    Spelled text{PolynomialText(pythonPolynomials), {}, {}};
    // A name the MATLAB function keeps stays where Python can use it too; otherwise the value
    // is read where it stands, K[i] or C[j].
    auto usable = [](const std::optional<std::string>& name) {
        // The presence test guards the dereferences after it. A variable called sympy would hide
        // the imported module, so such a value is read from its list instead.
        return name && isPythonIdentifier(*name) && *name != "sympy" && *name != "v";
    };
    // A constant that stands on several lines is read from its first one, so all its uses share a
    // single value.
    for (std::size_t r = 0; r < law.constants().size(); ++r)
        text.constants.push_back(usable(names.constants[r])
                                     ? *names.constants[r]
                                     : "K[" + std::to_string(law.constants()[r].firstLine) + "]");
    for (std::size_t s = 0; s < law.species().size(); ++s)
        text.species.push_back(usable(names.species[s])
                                   ? *names.species[s]
                                   : "C[" + std::to_string(law.species()[s].concentration) + "]");

    std::string what = "Steady-state velocity of " + subject(law.selection(), named) +
                       ", per unit of total enzyme, written by lorimel-cli";
    // The last character of the assumption is dropped because the text that follows brings its own
    // punctuation, a colon for SymPy and a full stop for Python. The empty test also keeps size()
    // - 1 from wrapping around.
    if (!law.assumption().empty())
        what += ". " + law.assumption().substr(0, law.assumption().size() - 1);
    if (sympy) {
        out << "\"\"\"" << what
            << ": the SymPy expressions N, D and v = N / D.\"\"\"\nimport sympy\n\n";
        // One symbol per line, repeated names included. SymPy treats symbols of the same name and
        // assumptions as equal, so lines that share a constant share its symbol.
        out << "K = [";
        for (std::size_t line = 0; line < law.constantOfLine().size(); ++line)
            out << (line > 0 ? ", " : "") << "sympy.Symbol("
                << pythonStringLiteral(law.constants()[law.constantOfLine()[line]].name) << ")";
        out << "]\nC = [";
        for (std::size_t j = 0; j < law.speciesOfConcentration().size(); ++j)
            out << (j > 0 ? ", " : "") << "sympy.Symbol("
                << pythonStringLiteral(law.species()[law.speciesOfConcentration()[j]].name) << ")";
        out << "]\n";
    } else {
        out << "\"\"\"" << what
            << ".\"\"\"\n\n\ndef rate_law(K, C):\n"
               "    \"\"\"Return v, N and D; K[i] is the rate constant of line i + 1 (a name on "
               "several lines\n    takes its first line's value), C[j] concentration j + "
               "1.\"\"\"\n";
    }
    // The same test as for the spellings decides which variables are assigned, so every name used
    // in the coefficients below is defined first.
    for (std::size_t r = 0; r < law.constants().size(); ++r) {
        if (usable(names.constants[r]))
            out << indent << text.constants[r] << " = K[" << law.constants()[r].firstLine << "]\n";
    }
    for (std::size_t s = 0; s < law.species().size(); ++s) {
        if (usable(names.species[s]))
            out << indent << text.species[s] << " = C[" << law.species()[s].concentration << "]\n";
    }
    // The first piece creates the variable and later ones add to it. A piece that opens with a
    // minus still works, as in += -2*k1.
    auto assign = [&](const std::string& name, const std::vector<std::string>& pieces) {
        for (std::size_t p = 0; p < pieces.size(); ++p)
            out << indent << name << (p == 0 ? " = " : " += ") << pieces[p] << "\n";
    };
    for (const auto& [sum, coefficientNames, total] :
         {std::tuple{&law.numerator(), &names.numerator, "N"},
          std::tuple{&law.denominator(), &names.denominator, "D"}}) {
        for (std::size_t i = 0; i < sum->size(); ++i)
            assign((*coefficientNames)[i],
                   coefficientPieces(law, *sum, i, text, rateLawTermsPerStatement));
        // The total is split by the same limit as the coefficients, but counts one term per
        // coefficient, since each stands here as a single name.
        std::vector<std::string> pieces(1);
        for (std::size_t i = 0; i < sum->size(); ++i) {
            // The list already holds one piece, so none is added at index 0; otherwise the total
            // would start with an empty assignment.
            if (i > 0 && i % rateLawTermsPerStatement == 0)
                pieces.emplace_back();
            std::string& piece = pieces.back();
            piece += i % rateLawTermsPerStatement == 0 ? "" : " + ";
            // The name is multiplied by its monomial, as in D_P2_Q*P**2*Q. An empty monomial
            // leaves the name alone.
            piece += (*coefficientNames)[i];
            for (const VariablePower& factor : sum->monomial(i)) {
                piece += '*';
                text.polynomials.power(piece, text.species[factor.variable], factor.power);
            }
        }
        // An empty sum would leave nothing to the right of the equals sign. SymPy gets its own
        // zero, so N and D remain SymPy objects there.
        if (sum->size() == 0)
            pieces.front() = sympy ? "sympy.Integer(0)" : "0";
        assign(total, pieces);
    }
    if (sympy)
        out << "v = N / D\n";
    else
        out << "    v = N / D\n    return v, N, D\n";
}

// Whether a term's text is a sum at its top level: a sign outside every parenthesis.
bool isTopLevelSum(std::string_view text) {
    // Braces count like parentheses, so signs inside subscripts and exponents are ignored. The
    // text k_{1} + k_{2} is a sum, but -2 k_{1} (k_{2} + k_{3}) is not: its plus lies at depth 1,
    // and the leading minus has no space before it.
    int depth = 0;
    for (std::size_t k = 1; k + 1 < text.size(); ++k) {
        if (text[k] == '(' || text[k] == '{')
            ++depth;
        else if (text[k] == ')' || text[k] == '}')
            --depth;
        else if (depth == 0 && text[k] == ' ' && (text[k + 1] == '+' || text[k + 1] == '-'))
            return true;
    }
    return false;
}

void writeLatex(const RateLaw& law, bool wholeDocument, const NamedMechanism& named,
                ScriptWriter& out) {
    Spelled text{PolynomialText(latexPolynomials), {}, {}};
    for (const RateLawConstant& constant : law.constants())
        text.constants.push_back(latexName(constant.name));
    for (const RateLawSpecies& species : law.species())
        text.species.push_back(latexSpecies(species.name));
    // Without the wrapper the output is a fragment, and the document that takes it in must load
    // amsmath for align*. The display breaks let long equations run over several pages.
    if (wholeDocument)
        out << "\\documentclass{article}\n\\usepackage{amsmath}\n\\allowdisplaybreaks\n"
               "\\begin{document}\n";
    out << "% Steady-state velocity of " << subject(law.selection(), named)
        << ", per unit of total enzyme, written by lorimel-cli.\n";
    if (!law.assumption().empty())
        out << "% " << law.assumption() << "\n";
    out << "\\begin{align*}\nv &= "
           "\\frac{N}{D} \\\\\n";
    for (const auto& [sum, name] :
         {std::pair{&law.numerator(), "N"}, std::pair{&law.denominator(), "D"}}) {
        out << name << " &= ";
        if (sum->size() == 0)
            out << "0";
        for (std::size_t i = 0; i < sum->size(); ++i) {
            // Allowing as many terms per piece as the coefficient has yields exactly one piece,
            // factored or not, so front() is the whole text.
            std::string coefficient =
                coefficientPieces(law, *sum, i, text, sum->termCount(i)).front();
            // A sum needs parentheses before its monomial; a product does not.
            const bool bare = sum->monomial(i).empty() || !isTopLevelSum(coefficient);
            // A leading minus may move into the joining sign only where no parentheses are added;
            // inside them it belongs to the first term alone. A sum with an empty monomial also
            // qualifies, as its remaining terms follow unchanged.
            const bool negative = bare && coefficient.starts_with('-');
            std::string line;
            // A new row starts at every even index after 0, which puts two coefficients on each
            // row.
            if (i > 0)
                line = i % 2 == 0 ? " \\\\\n  &\\quad " : " ";
            // A second coefficient -2 k_{1} is thus joined as "- 2 k_{1}" rather than "+ -2
            // k_{1}". The first one gets a sign only when it is negative, with no space after it.
            if (i > 0)
                line += negative ? "- " : "+ ";
            else if (negative)
                line += "-";
            const std::string magnitude = negative ? coefficient.substr(1) : coefficient;
            line += bare ? magnitude : "(" + magnitude + ")";
            if (!sum->monomial(i).empty()) {
                line += ' ';
                text.polynomials.product(line, sum->monomial(i), text.species);
            }
            out << line;
        }
        // N needs a row end because D follows, while one after D would add an empty row. The
        // string_view makes this compare characters, not pointers.
        out << (std::string_view(name) == "N" ? " \\\\\n" : "\n");
    }
    out << "\\end{align*}\n";
    if (wholeDocument)
        out << "\\end{document}\n";
}

} // namespace

// Counts the terms as expanded, although short coefficients are printed factored, so it measures
// the size of the law rather than the exact length of the LaTeX text.
std::size_t latexTermCount(const RateLaw& law) {
    return law.numerator().totalTerms() + law.denominator().totalTerms();
}

void writeRateLaw(const RateLaw& law, OutputLanguage language, bool wholeDocument, ByteSink& sink,
                  const NamedMechanism& named) {
    ScriptWriter out(sink);
    if (language == OutputLanguage::Latex)
        writeLatex(law, wholeDocument, named, out);
    else
        writePython(law, language == OutputLanguage::Sympy, named, out);
    // The writer is local to this call, so any text it still holds has to reach the sink before it
    // goes out of scope.
    out.flush();
}

} // namespace lorimel
