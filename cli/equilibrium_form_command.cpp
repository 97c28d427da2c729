// The --format fractions with fast links: every form's steady-state share at the
// rapid-equilibrium limit, in MATLAB, Python, SymPy or LaTeX.

#include "mode_commands.h"

#include "derive_command.h"
#include "derived_rate_law.h"
#include "expressions/printers/latex_names.h"
#include "model/rate_field.h"
#include "model/reaction_step.h"
#include "printed_output.h"
#include "rate_law/equilibrium_fractions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel::cli {

namespace {

// Returned when the requested shape cannot be written at all; faults found in the mechanism's own
// names and rate fields give exitFailure instead.
constexpr int exitUsage = 2;

// The names the forms keep for themselves (the functions sum and zeros among them), and the
// languages' keywords.
constexpr std::array<std::string_view, 49> reservedNames{
    "sum",    "zeros",  "K",         "C",        "E",     "F",     "D",        "sympy", "and",
    "as",     "assert", "async",     "await",    "break", "class", "continue", "def",   "del",
    "elif",   "else",   "except",    "finally",  "for",   "from",  "global",   "if",    "import",
    "in",     "is",     "lambda",    "nonlocal", "not",   "or",    "pass",     "raise", "return",
    "try",    "while",  "with",      "yield",    "None",  "True",  "False",    "end",   "function",
    "switch", "case",   "otherwise", "catch"};

// Whether `name` is letters, digits and `_`, not beginning with a digit.
bool identifier(const std::string& name) {
    // The cast keeps a byte above 127 from reaching isdigit as a negative value, which is
    // undefined behaviour; isalnum below needs it too. An empty name is refused before name[0] is
    // read.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// What the forms need beside the sums: the file's names and what is at equilibrium.
struct FractionForm {
    // The three references point at objects of the caller, which must outlive the form; only the
    // sums are owned here.
    const RateVariables& variables;
    const EquilibriumSegments& segments;
    const std::vector<std::string>& stateNames;
    std::vector<std::string> sums; // by state - 1
};

// The constants the sums name, with the line that gives each, the unit constant left out.
std::vector<std::size_t> namedConstants(const RateVariables& variables) {
    std::vector<std::size_t> named;
    // Indices are returned rather than names because firstLine runs parallel to constants, so one
    // index gives a writer both the name and the line to read its value from. They keep the order
    // of the constants.
    for (std::size_t c = 0; c < variables.constants.size(); ++c)
        if (variables.constants[c] != unitConstant)
            named.push_back(c);
    return named;
}

// The sentences of the comment: what is at equilibrium and what E, F and D are.
std::vector<std::string> assumptionLines(const FractionForm& form) {
    const EquilibriumSegments& segments = form.segments;
    const bool one = segments.fastLinks.size() == 1;
    std::string forms;
    // A segment of a single state has no fast link inside it and is skipped. Segments {1, 2}, {3}
    // and {4, 5} give "1, 2; 4, 5": commas within a segment, a semicolon between two. The states
    // are printed as they are, already counted from 1.
    for (const std::vector<std::int32_t>& states : segments.statesOfSegment) {
        if (states.size() < 2)
            continue;
        forms += forms.empty() ? "" : "; ";
        for (std::size_t k = 0; k < states.size(); ++k)
            forms += (k > 0 ? ", " : "") + std::to_string(states[k]);
    }
    return {"Rapid equilibrium: the fast link" + std::string(one ? " " : "s ") +
                fastLinksText(segments.fastLinks) + (one ? " stays" : " stay") +
                " at equilibrium, joining the forms (" + forms + ").",
            "A form's E is its equilibrium weight within its segment times the segment's",
            "in-tree sum under the slow lines, D the sum of the E and F = E / D the form's",
            "steady-state fraction: the limit of the full steady state as the fast constants",
            "grow with their ratios fixed."};
}

// Takes a state counted from 0 and prints it counted from 1: s = 1 with the name "EA" gives "EA
// (state 2)". A list of names shorter than the states, or a blank name, leaves "state 2" alone.
std::string stateLabel(const FractionForm& form, std::size_t s) {
    const std::string number = "state " + std::to_string(s + 1);
    return s < form.stateNames.size() && !form.stateNames[s].empty()
               ? form.stateNames[s] + " (" + number + ")"
               : number;
}

// Builds a whole Python module as one string and writes it in a single call. Inside the generated
// function the constants and species are bound to local names before the E lines, because the sums
// are pasted in as text and refer to those names directly.
void writePython(const FractionForm& form, ByteSink& sink) {
    const RateVariables& variables = form.variables;
    std::string text = "\"\"\"Steady-state fractions at rapid equilibrium written by "
                       "lorimel-cli.\"\"\"\n\n\ndef expression(K, C):\n    \"\"\"Return E, F "
                       "and D at the rate constants K and the concentrations C.\"\"\"\n";
    for (const std::string& line : assumptionLines(form))
        text += "    # " + line + "\n";
    text += "    # K[i] is the rate constant of line i + 1; a name on several lines takes the\n"
            "    # value of its first line.\n";
    text += "    # C[j] is the concentration of a species, in order of first appearance";
    // Species are listed by their index in C, the same index the assignments below use, so this
    // comment and the code it describes must go on reading the same vector.
    for (std::size_t j = 0; j < variables.species.size(); ++j)
        text += (j == 0 ? ": " : ", ") + std::string("C[") + std::to_string(j) +
                "] = " + variables.species[j];
    text += ".\n";
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text += "    # E[" + std::to_string(s) + "]: " + stateLabel(form, s) + "\n";
    for (const std::size_t c : namedConstants(variables))
        text += "    " + variables.constants[c] + " = K[" + std::to_string(variables.firstLine[c]) +
                "]\n";
    for (std::size_t j = 0; j < variables.species.size(); ++j)
        text += "    " + variables.species[j] + " = C[" + std::to_string(j) + "]\n";
    text += "    E = [0.0] * " + std::to_string(form.sums.size()) + "\n";
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text += "    E[" + std::to_string(s) + "] = " + form.sums[s] + "\n";
    // This calls Python's built-in sum, so a constant or species bound to that name above would
    // break the line; unfitName turns such names away beforehand.
    text += "    D = sum(E)\n    F = [e / D for e in E]\n    return E, F, D\n";
    sink.write(text);
}

// Unlike the Python and MATLAB forms this writes no function: the script defines symbols at module
// level, then K, C, E, D and F as lists and expressions built from them. The symbols come first
// since each later list names them.
void writeSympy(const FractionForm& form, ByteSink& sink) {
    const RateVariables& variables = form.variables;
    std::string text = "\"\"\"Steady-state fractions at rapid equilibrium written by lorimel-cli "
                       "as SymPy expressions:\nE[i] of state i + 1, D their sum, F[i] = E[i] / "
                       "D.\"\"\"\nimport sympy\n\n";
    for (const std::string& line : assumptionLines(form))
        text += "# " + line + "\n";
    text += "# K[i] is the rate constant of line i + 1 (1 for a dissociation step's forward\n"
            "# line); C[j] the concentration of species j + 1, in order of first appearance.\n";
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text += "# E[" + std::to_string(s) + "]: " + stateLabel(form, s) + "\n";
    for (const std::size_t c : namedConstants(variables))
        text += variables.constants[c] + " = sympy.Symbol(\"" + variables.constants[c] + "\")\n";
    for (const std::string& species : variables.species)
        text += species + " = sympy.Symbol(\"" + species + "\")\n";
    text += "K = [";
    // K runs over the lines of the file, not over the distinct constants, so a name on two lines
    // appears twice. The unit constant has no symbol, as namedConstants leaves it out, and must be
    // written as the integer 1.
    for (std::size_t i = 0; i < variables.lines.size(); ++i) {
        const std::string& name = variables.constants[variables.lines[i].constant];
        text += (i > 0 ? ", " : "") + (name == unitConstant ? "sympy.Integer(1)" : name);
    }
    text += "]\nC = [";
    for (std::size_t j = 0; j < variables.species.size(); ++j)
        text += (j > 0 ? ", " : "") + variables.species[j];
    text += "]\nE = [\n";
    // sympify makes each entry a SymPy object even where the sum is a bare number, so that the
    // divisions in F stay exact and do not become Python floats.
    for (const std::string& sum : form.sums)
        text += "    sympy.sympify(" + sum + "),\n";
    text += "]\nD = sympy.Add(*E)\nF = [e / D for e in E]\n";
    sink.write(text);
}

// The same steps as writePython with MATLAB's indexing from 1, so each index taken from a vector
// or from firstLine gets one added: firstLine 2 is read as K(3), and state s goes to E(s + 1).
void writeMatlab(const FractionForm& form, ByteSink& sink) {
    const RateVariables& variables = form.variables;
    std::string text = "function [E F D] = Expression(K, C)\n";
    for (const std::string& line : assumptionLines(form))
        text += "% " + line + "\n";
    text += "% K(i) is the rate constant of line i; a name on several lines takes the value of\n"
            "% its first line.\n";
    text += "% C(j) is the concentration of a species, in order of first appearance";
    for (std::size_t j = 0; j < variables.species.size(); ++j)
        text += (j == 0 ? ": " : ", ") + std::string("C(") + std::to_string(j + 1) +
                ") = " + variables.species[j];
    text += ".\n";
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text += "% E(" + std::to_string(s + 1) + "): " + stateLabel(form, s) + "\n";
    for (const std::size_t c : namedConstants(variables))
        text +=
            variables.constants[c] + " = K(" + std::to_string(variables.firstLine[c] + 1) + ");\n";
    for (std::size_t j = 0; j < variables.species.size(); ++j)
        text += variables.species[j] + " = C(" + std::to_string(j + 1) + ");\n";
    // E is given its full size as a row before it is filled. D and F follow only when each element
    // is set, since both read the whole row.
    text += "E = zeros(1, " + std::to_string(form.sums.size()) + ");\n";
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text += "E(" + std::to_string(s + 1) + ") = " + form.sums[s] + ";\n";
    text += "D = sum(E);\nF = E / D;\nend\n";
    sink.write(text);
}

// A sum in the file's names typeset: constants by latexName, species as [A], products by
// juxtaposition.
std::string latexSum(const std::string& sum, const std::set<std::string>& species) {
    // Walks the sum once, taking either a whole word or a single character at each turn. With A a
    // species, "k1*A+k2" becomes the typeset k1, a space, the typeset A, " + " and the typeset k2.
    std::string text;
    for (std::size_t at = 0; at < sum.size();) {
        const char c = sum[at];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            // The word is taken to its end before it is looked up, so a species A is not found
            // inside a constant kA. After the loop `at` stands on the first character past the
            // word, hence the continue that skips the single step below.
            std::size_t end = at;
            while (end < sum.size() &&
                   (std::isalnum(static_cast<unsigned char>(sum[end])) || sum[end] == '_'))
                ++end;
            const std::string name = sum.substr(at, end - at);
            text += species.contains(name) ? latexSpecies(name) : latexName(name);
            at = end;
            continue;
        }
        // Characters other than the two operators, such as parentheses, pass through unchanged.
        text += c == '*' ? std::string(" ") : c == '+' ? std::string(" + ") : std::string(1, c);
        ++at;
    }
    return text;
}

// Writes one aligned row for each E, then D as the sum of their symbols and F for a general i.
// Without wholeDocument only the align* block and the comment lines come out, to be placed in a
// document that loads amsmath itself.
void writeLatex(const FractionForm& form, bool wholeDocument, ByteSink& sink) {
    const std::set<std::string> species(form.variables.species.begin(),
                                        form.variables.species.end());
    std::string text;
    // These may stand ahead of \documentclass because TeX skips comment lines.
    for (const std::string& line : assumptionLines(form))
        text += "% " + line + "\n";
    if (wholeDocument)
        text += "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n";
    text += "\\begin{align*}\n";
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text +=
            "E_{" + std::to_string(s + 1) + "} &= " + latexSum(form.sums[s], species) + " \\\\\n";
    text += "D &= ";
    // D refers to the rows above by symbol instead of repeating their sums: three states give
    // E_{1} + E_{2} + E_{3}.
    for (std::size_t s = 0; s < form.sums.size(); ++s)
        text += (s > 0 ? " + " : "") + std::string("E_{") + std::to_string(s + 1) + "}";
    text += " \\\\\nF_{i} &= \\frac{E_{i}}{D}\n\\end{align*}\n";
    if (wholeDocument)
        text += "\\end{document}\n";
    sink.write(text);
}

// A name the code forms cannot take as a variable, or nothing.
std::optional<std::string> unfitName(const RateVariables& variables) {
    // Collects the constants first, then adds each species after looking for it among the names so
    // far. A species spelled like a constant is thus caught here; in the generated code its
    // assignment would overwrite the constant's value.
    std::vector<std::string> names;
    for (const std::size_t c : namedConstants(variables))
        names.push_back(variables.constants[c]);
    for (const std::string& species : variables.species) {
        if (std::find(names.begin(), names.end(), species) != names.end())
            return species;
        names.push_back(species);
    }
    // Constants are tested before species, and the first unfit name is the one reported. The unit
    // constant is not tested, as it never becomes a variable.
    for (const std::string& name : names) {
        if (!identifier(name) ||
            std::find(reservedNames.begin(), reservedNames.end(), name) != reservedNames.end())
            return name;
    }
    return std::nullopt;
}

} // namespace

// True when the option asks for rapid equilibrium or when a step of the file is itself marked
// fast; either one is enough.
bool hasFastLinks(const CliOptions& options, const OpenedMechanism& mechanism) {
    return options.rapidEquilibrium || std::any_of(mechanism.steps.begin(), mechanism.steps.end(),
                                                   [](const ReactionStep& s) { return s.fast; });
}

// Checks everything that can fail before any output is started: the shape, the model, the
// segments, the rate fields and the names, in that order. The sums are then computed once and
// handed to the writer of the chosen language, so all four languages print the same expressions.
int equilibriumFormCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                           std::FILE* err) {
    if (options.form.shape != OutputForm::Shape::Expanded) {
        report(err, "lorimel-cli: the fractions at rapid equilibrium are written expanded; "
                    "--split, --data and --compact do not go with fast links\n");
        return exitUsage;
    }
    if (!requireModel(mechanism, err))
        return exitFailure;
    std::optional<EquilibriumSegments> segments;
    // The function reports its own faults, so the status is passed on as it is. Success has to
    // come with `segments` filled, as it is dereferenced further down without a test; the
    // mechanism must therefore have fast links.
    if (const int status = readEquilibriumSegments(mechanism, fastLinksOf(options), segments, err);
        status != exitSuccess)
        return status;
    RateVariables variables;
    try {
        variables = readRateVariables(mechanism.workspace.transitionList);
    } catch (const InvalidRateField& fault) {
        report(err, "Invalid Input File\n" + mechanism.name + ":" +
                        std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
        return exitFailure;
    }
    // Applied to LaTeX as well, although only the other three languages turn the names into
    // variables.
    if (const std::optional<std::string> name = unfitName(variables)) {
        report(err, "lorimel-cli: the fractions at rapid equilibrium spell the file's names, "
                    "and \"" +
                        *name +
                        "\" cannot be a variable of the form (not an identifier, "
                        "a keyword, one of K, C, E, F, D and sympy, or both a constant and a "
                        "species)\n");
        return exitFailure;
    }
    // The form refers to `variables`, `segments` and the state names, all of which stay alive
    // until the writing below has returned.
    const FractionForm form{variables, *segments, mechanism.stateNames,
                            equilibriumFractionSums(*segments, mechanism.workspace.transitionList)};
    return writePrintedOutput(options, out, err, [&](ByteSink& sink) {
        // There is no default branch: a language added to the enum needs a case here, or nothing
        // would be written for it.
        switch (options.form.language) {
        case OutputLanguage::Matlab:
            writeMatlab(form, sink);
            break;
        case OutputLanguage::Python:
            writePython(form, sink);
            break;
        case OutputLanguage::Sympy:
            writeSympy(form, sink);
            break;
        case OutputLanguage::Latex:
            writeLatex(form, options.form.wholeDocument, sink);
            break;
        }
    });
}

} // namespace lorimel::cli
