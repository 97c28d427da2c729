/*
 * Turns the kinetic constants and Cleland's form of a rate law into MATLAB, Python, SymPy or LaTeX
 * text. The program forms consist of two functions: the first computes a struct or dict of
 * constants and kept coefficients from K, the second computes v from that result and C. A Style
 * holds one language's spelling of the rate constants and species, and clelandCode builds the
 * expression of v for MATLAB and Python alike, given a way to read a field. LaTeX builds the same
 * terms separately in latexCode, so a change to the shape of a term belongs in both places.
 */
#include "kinetic_parameters_code.h"

#include "latex_names.h"
#include "polynomial_text.h"
#include "rate_law_names.h"
#include "sympy_printer.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace lorimel {

namespace {

// How one language writes the parts of the functions.
struct Style {
    OutputLanguage language;
    PolynomialText polynomials;
    std::vector<std::string> constants; // by canonical number: a local name, or K(i) / K[i]
    std::vector<std::string> species;   // likewise: a local name, or C(j) / C[j]
    // The locals that read K and C, as statements without their indent.
    std::vector<std::string> constantReads;
    // Both lists of reads hold only the names that could be kept, so they may be shorter than
    // `constants` and `species` and can't be indexed by canonical number.
    std::vector<std::string> speciesReads;
};

// The functions' own variables, which no kept name may take.
bool isOwnName(const std::string& name) {
    // A rate constant kept as K would be written `K = K[0]`, and the next read, K[1], would no
    // longer reach the argument. A local called sympy would likewise hide the module that
    // valueCode's text calls.
    return name == "params" || name == "v" || name == "denominator" || name == "sympy" ||
           name == "K" || name == "C";
}

// Chooses for each constant and species between a local name and a direct element read. A name
// that is absent, taken by the functions themselves or, in Python, no identifier falls back to the
// element, so `constants` and `species` still get one entry per canonical number.
Style styleOf(const RateLaw& law, OutputLanguage language) {
    const bool matlab = language == OutputLanguage::Matlab;
    Style style{
        language, PolynomialText(matlab ? matlabPolynomials : pythonPolynomials), {}, {}, {}, {}};
    const RateLawNames names = rateLawNames(law);
    auto usable = [&](const std::optional<std::string>& name) {
        return name && !isOwnName(*name) && (matlab || isPythonIdentifier(*name));
    };
    // The model counts from 0 and the shift to MATLAB's count from 1 is made here alone: index 2
    // of K becomes K(3) in MATLAB and K[2] in Python.
    auto element = [&](const char* vector, std::size_t zeroBased) {
        return matlab ? std::string(vector) + "(" + std::to_string(zeroBased + 1) + ")"
                      : std::string(vector) + "[" + std::to_string(zeroBased) + "]";
    };
    const std::string end = matlab ? ";" : "";
    for (std::size_t r = 0; r < law.constants().size(); ++r) {
        // A constant named on several lines takes its value from the first of them. With firstLine
        // 2 and the usable name k2, the local reads `k2 = K(3);` in MATLAB and `k2 = K[2]` in
        // Python.
        const std::string read = element("K", law.constants()[r].firstLine);
        if (usable(names.constants[r])) {
            style.constants.push_back(*names.constants[r]);
            style.constantReads.push_back(*names.constants[r] + " = " + read + end);
        } else {
            style.constants.push_back(read);
        }
    }
    for (std::size_t s = 0; s < law.species().size(); ++s) {
        const std::string read = element("C", law.species()[s].concentration);
        if (usable(names.species[s])) {
            style.species.push_back(*names.species[s]);
            style.speciesReads.push_back(*names.species[s] + " = " + read + end);
        } else {
            style.species.push_back(read);
        }
    }
    return style;
}

// The `factored` flag has to be tested as well, since an empty factor list says nothing about a
// polynomial that was not factored.
bool isOne(const FactoredPolynomial& value) {
    return value.factored && value.content == 1 && value.factors.empty();
}

// Unlike isOne this takes any content, so 6 passes as well as 1.
bool isNumber(const FactoredPolynomial& value) {
    return value.factored && value.factors.empty();
}

// A value in the rate constants as an expression: (num)/(den), or num alone over 1. SymPy
// takes a number as its Integer, so that a ratio of numbers stays exact.
std::string valueCode(const RationalValue& value, const Style& style) {
    std::string top;
    style.polynomials.factored(top, value.numerator, style.constants);
    // Wrapping the numerator is enough, because one SymPy operand makes the whole division
    // SymPy's: 2 over 3 is written sympy.Integer(2)/3 and stays a rational, where 2/3 would be a
    // Python float.
    if (style.language == OutputLanguage::Sympy && isNumber(value.numerator))
        top = "sympy.Integer(" + top + ")";
    // Without a division the text needs no parentheses, as the callers use it as the whole value
    // of a field.
    if (isOne(value.denominator))
        return top;
    std::string bottom;
    style.polynomials.factored(bottom, value.denominator, style.constants);
    // A product or a power binds before the division; a sum, or a product below it, needs
    // parentheses.
    const bool bareTop = top.find(' ') == std::string::npos;
    // The two sides differ: k1*k2 may stand bare above the division, but below it a/k1*k2 would
    // mean (a/k1)*k2, so a `*` or `/` at the bottom calls for parentheses too.
    const bool bareBottom = bottom.find_first_of(" */") == std::string::npos;
    return (bareTop ? top : "(" + top + ")") + "/" + (bareBottom ? bottom : "(" + bottom + ")");
}

// A coefficient of the rate law in the rate constants, as the rate law writes it.
std::string coefficientCode(const RateLaw& law, const CoefficientRef& ref, const Style& style) {
    // The index counts within the sum chosen here, numerator or denominator. Up to
    // RateLaw::factorTermLimit terms the coefficient is factored; a longer one is written as its
    // plain sum, from term 0 to the last.
    const CoefficientSum& sum = ref.numerator ? law.numerator() : law.denominator();
    std::string text;
    if (sum.termCount(ref.index) <= RateLaw::factorTermLimit)
        style.polynomials.factored(text, law.factoredCoefficient(sum, ref.index), style.constants);
    else
        style.polynomials.expanded(text, sum, ref.index, 0, sum.termCount(ref.index),
                                   style.constants);
    return text;
}

// The coefficients that the terms of Cleland's form keep as ratios, each once, in the order of
// their first use.
std::vector<CoefficientRef> keptCoefficients(const KineticParameters& parameters) {
    // Each coefficient listed here becomes a field that clelandCode reads back under the same
    // coefficientName, so the two must select the same terms.
    std::vector<CoefficientRef> kept;
    for (const ClelandTerm& term : parameters.cleland) {
        // A term given as a product is written with named constants alone and reads no
        // coefficient.
        if (term.product)
            continue;
        // The linear search keeps the order of first use. A coefficient that is the bottom of
        // several ratios is listed once, so its field is written once.
        for (const CoefficientRef& ref : {term.ratio.top, term.ratio.bottom})
            if (std::find(kept.begin(), kept.end(), ref) == kept.end())
                kept.push_back(ref);
    }
    return kept;
}

// A coefficient's name, as the rate law gives it.
const std::string& coefficientName(const RateLawNames& names, const CoefficientRef& ref) {
    return ref.numerator ? names.numerator[ref.index] : names.denominator[ref.index];
}

// The ratio of coefficients as the text names it: -N_P_Q / D_P_Q.
std::string ratioName(const RateLawNames& names, const CoefficientRatio& ratio) {
    // The text serves only as a remark beside a constant in the generated code, so the sign simply
    // stands before the whole ratio.
    return (ratio.negated ? "-" : "") + coefficientName(names, ratio.top) + " / " +
           coefficientName(names, ratio.bottom);
}

// Cleland's form: its numerator, and the terms of its denominator.
struct ClelandCode {
    std::string top;
    // One entry per term of parameters.cleland, in the same order. Callers join them with plus
    // signs, so each has to stand alone as a summand.
    std::vector<std::string> terms;
};

// Cleland's form, each constant or kept coefficient read by `field`.
template <typename Field>
ClelandCode clelandCode(const RateLaw& law, const KineticParameters& parameters,
                        const RateLawNames& names, const Style& style, Field field) {
    // The result of find is dereferenced untested, so the kind must be among the constants: V1 in
    // either form, V2 and Keq as soon as reverseNumerator is set.
    auto constant = [&](KineticConstantKind kind) {
        return field(parameters.constants[*parameters.find(kind)].name);
    };
    auto monomial = [&](const std::vector<VariablePower>& m) {
        std::string text;
        style.polynomials.product(text, m, style.species);
        return text;
    };
    // With substrates A, B and products P, Q the reversible numerator is V1*V2*(A*B - P*Q/Keq);
    // without a reverse numerator it is V1*A*B, and neither V2 nor Keq is looked up.
    const bool reversible = parameters.reverseNumerator.has_value();
    std::string top = constant(KineticConstantKind::V1) + "*";
    if (reversible)
        top += constant(KineticConstantKind::V2) + "*(" + monomial(parameters.substrates) + " - " +
               monomial(parameters.products) + "/" + constant(KineticConstantKind::Keq) + ")";
    else
        top += monomial(parameters.substrates);
    ClelandCode code{top, {}};
    for (const ClelandTerm& term : parameters.cleland) {
        const std::vector<VariablePower>& m = law.denominator().monomial(term.denominatorIndex);
        std::vector<std::string> factors;
        // Divisors are gathered apart from the factors so that they can be written behind a single
        // division sign at the end.
        std::vector<std::string> divisors;
        if (term.product) {
            // The sign of an exponent picks the side and its magnitude the power: exponents 1, 2
            // and -1 on x, y and z put x and y squared among the factors and z among the divisors.
            for (const auto& [index, exponent] : *term.product) {
                std::string power;
                style.polynomials.power(power, field(parameters.constants[index].name),
                                        std::uint32_t(exponent < 0 ? -exponent : exponent));
                (exponent > 0 ? factors : divisors).push_back(std::move(power));
            }
        } else {
            // The reversible numerator carries V1*V2, so a kept ratio is scaled to match: by
            // V1/Keq on the product side, by V2 otherwise. The irreversible form leaves the ratio
            // unscaled. A term given as a product gets no scale here, so its exponents must
            // already include what it needs.
            if (reversible && term.productSide) {
                factors.push_back(constant(KineticConstantKind::V1));
                divisors.push_back(constant(KineticConstantKind::Keq));
            } else if (reversible) {
                factors.push_back(constant(KineticConstantKind::V2));
            }
            // The parentheses keep the ratio one factor among the others, as in V2*(x/y)*A.
            factors.push_back("(" + field(coefficientName(names, term.ratio.top)) + "/" +
                              field(coefficientName(names, term.ratio.bottom)) + ")");
        }
        // An empty monomial belongs to the term without concentrations, which adds no factor.
        if (!m.empty())
            factors.push_back(monomial(m));
        std::string text;
        for (std::size_t k = 0; k < factors.size(); ++k)
            text += (k > 0 ? "*" : "") + factors[k];
        // With nothing above the division, a lone divisor K still needs a numerator and gives 1/K;
        // with no divisors either, the term is just 1.
        if (factors.empty())
            text = "1";
        // One divisor is written /a and two are written /(a*b). Without the parentheses, /a*b
        // would multiply by b instead of dividing by it.
        for (std::size_t k = 0; k < divisors.size(); ++k)
            text += (k == 0 && divisors.size() > 1 ? "/(" : k == 0 ? "/" : "*") + divisors[k];
        if (divisors.size() > 1)
            text += ")";
        code.terms.push_back(std::move(text));
    }
    return code;
}

// Shared by the headers of the MATLAB, Python and LaTeX texts, so that they describe the velocity
// in the same words.
std::string subject(const RateLaw& law) {
    return "the velocity of " + law.selection().text + ", per unit of total enzyme";
}

// Writes the function that fills the struct. Each field is an expression in the rate constants
// alone and reads no other field, so the order of the fields does not affect their values.
std::string matlabParameters(const RateLaw& law, const KineticParameters& parameters,
                             const RateLawNames& names, const Style& style) {
    std::string out = "function params = KineticParameters(K)\n"
                      "% Cleland's kinetic parameters of " +
                      subject(law) +
                      ",\n"
                      "%   written by lorimel-cli: a field per constant, each the ratio of "
                      "coefficients of RateLaw(K, C)\n"
                      "%   its comment names, and a field per coefficient that a term of "
                      "ClelandRateLaw keeps as a ratio.\n"
                      "% K(i) is the rate constant of line i of the mechanism file, as "
                      "RateLaw(K, C) reads it.\n";
    // These locals come before the fields, whose expressions use them by name.
    for (const std::string& read : style.constantReads)
        out += read + "\n";
    for (const KineticConstant& constant : parameters.constants)
        out += "params." + constant.name + " = " + valueCode(constant.value, style) + "; % " +
               ratioName(names, constant.definition) + "\n";
    // The kept coefficients go into the same struct, since ClelandRateLaw receives params and C
    // but not K.
    for (const CoefficientRef& ref : keptCoefficients(parameters))
        out += "params." + coefficientName(names, ref) + " = " + coefficientCode(law, ref, style) +
               ";\n";
    return out + "end\n";
}

std::string matlabCleland(const RateLaw& law, const KineticParameters& parameters,
                          const RateLawNames& names, const Style& style) {
    std::string out = "function v = ClelandRateLaw(params, C)\n"
                      "% Cleland's form of " +
                      subject(law) +
                      ",\n"
                      "%   written by lorimel-cli: v from the struct of KineticParameters(K) "
                      "and the concentrations, as\n"
                      "%   RateLaw(K, C) reads them.\n";
    for (const std::string& read : style.speciesReads)
        out += read + "\n";
    // Every constant and coefficient is read through the struct, so a field name here must match
    // the one matlabParameters writes.
    const ClelandCode code = clelandCode(law, parameters, names, style,
                                         [](const std::string& name) { return "params." + name; });
    // MATLAB ends a statement at the line's end unless ` ...` continues it, so each term but the
    // last carries that mark and the last one the semicolon. At least one term is needed for the
    // variable to be assigned.
    for (std::size_t t = 0; t < code.terms.size(); ++t)
        out += (t == 0 ? "denominator = " : "    + ") + code.terms[t] +
               (t + 1 < code.terms.size() ? " ...\n" : ";\n");
    // The numerator is a product, its only sum already in parentheses, so it can stand bare before
    // the division.
    return out + "v = " + code.top + " / denominator;\nend\n";
}

// Serves Python and SymPy with the same two functions. SymPy adds the import, the Integer wrapping
// of valueCode and the closing lines that call the functions on Symbols.
std::string pythonCode(const RateLaw& law, const KineticParameters& parameters,
                       const RateLawNames& names, const Style& style) {
    const bool sympy = style.language == OutputLanguage::Sympy;
    std::string out =
        "\"\"\"Cleland's kinetic parameters of " + subject(law) + ", written by lorimel-cli" +
        (sympy ? ": the functions, and params and v on the Symbols K and C." : ".") + "\"\"\"\n";
    if (sympy)
        out += "import sympy\n";
    out += "\n\ndef kinetic_parameters(K):\n"
           "    \"\"\"Return a dict from each constant's name to its value, and from each "
           "coefficient that a\n    term of cleland_rate_law keeps as a ratio to its value; "
           "K[i] is the rate constant of line\n    i + 1, as rate_law(K, C) reads it.\"\"\"\n";
    // The reads are stored without indent, so the function body's four spaces are added here.
    for (const std::string& read : style.constantReads)
        out += "    " + read + "\n";
    out += "    return {\n";
    // Keys are written as string literals, so a constant's name needn't be a Python identifier.
    for (const KineticConstant& constant : parameters.constants)
        out += "        " + pythonStringLiteral(constant.name) + ": " +
               valueCode(constant.value, style) + ",  # " + ratioName(names, constant.definition) +
               "\n";
    for (const CoefficientRef& ref : keptCoefficients(parameters))
        out += "        " + pythonStringLiteral(coefficientName(names, ref)) + ": " +
               coefficientCode(law, ref, style) + ",\n";
    out += "    }\n\n\ndef cleland_rate_law(params, C):\n"
           "    \"\"\"Return v in Cleland's form from the dict of kinetic_parameters(K); C[j] is "
           "concentration\n    j + 1, as rate_law(K, C) reads it.\"\"\"\n";
    for (const std::string& read : style.speciesReads)
        out += "    " + read + "\n";
    const ClelandCode code =
        clelandCode(law, parameters, names, style, [](const std::string& name) {
            // Must quote a name just as the dict's keys are quoted above, or the lookup would
            // miss.
            return "params[" + pythonStringLiteral(name) + "]";
        });
    // Inside parentheses Python lets the sum run over several lines, so the terms need no
    // continuation mark as they do in MATLAB.
    out += "    denominator = (\n";
    for (std::size_t t = 0; t < code.terms.size(); ++t)
        out += (t == 0 ? "        " : "        + ") + code.terms[t] + "\n";
    out += "    )\n    return " + code.top + " / denominator\n";
    if (sympy) {
        out += "\n\nK = [";
        for (std::size_t line = 0; line < law.constantOfLine().size(); ++line)
            out += (line > 0 ? ", " : "") + std::string("sympy.Symbol(") +
                   pythonStringLiteral(law.constants()[law.constantOfLine()[line]].name) + ")";
        out += "]\nC = [";
        // C follows the order of the concentrations, which is not assumed to be that of the
        // species' canonical numbers; speciesOfConcentration leads from one to the other.
        for (std::size_t j = 0; j < law.speciesOfConcentration().size(); ++j)
            out += (j > 0 ? ", " : "") + std::string("sympy.Symbol(") +
                   pythonStringLiteral(law.species()[law.speciesOfConcentration()[j]].name) + ")";
        // The calls stand at module level, after both functions and both lists, so running or
        // importing the module leaves params and v as symbolic expressions.
        out += "]\nparams = kinetic_parameters(K)\nv = cleland_rate_law(params, C)\n";
    }
    return out;
}

// A name of the rate law's coefficients, upright with its underscores escaped.
std::string latexCoefficient(const std::string& name) {
    // N_P_Q becomes \mathrm{N\_P\_Q}. A bare underscore would start a subscript, and two in a row
    // on one base are an error in LaTeX.
    std::string text = "\\mathrm{";
    for (const char c : name)
        text += c == '_' ? std::string("\\_") : std::string(1, c);
    return text + "}";
}

// A species as it stands in a subscript: the LaTeX of its concentration without brackets.
std::string latexSubscriptSpecies(const RateLaw& law, std::uint32_t species) {
    const std::string bracketed = latexSpecies(law.species()[species].name);
    // Drops exactly one character at each end, [A] becoming A, so it relies on latexSpecies
    // putting a single-character bracket on either side.
    return bracketed.substr(1, bracketed.size() - 2);
}

// Only the Michaelis, inhibition, slope and intercept symbols use the species. For A they are K
// with the subscripts A, iA, is,A and ii,A, the letters i, is and ii being upright.
std::string latexConstant(const RateLaw& law, const KineticConstant& constant) {
    const std::string x = constant.species ? latexSubscriptSpecies(law, *constant.species) : "";
    switch (constant.kind) {
    case KineticConstantKind::V1:
        return "V_{1}";
    case KineticConstantKind::V2:
        return "V_{2}";
    case KineticConstantKind::Keq:
        return "K_{\\mathrm{eq}}";
    case KineticConstantKind::Michaelis:
        return "K_{" + x + "}";
    case KineticConstantKind::Inhibition:
        return "K_{\\mathrm{i}" + x + "}";
    case KineticConstantKind::Slope:
        return "K_{\\mathrm{is}," + x + "}";
    case KineticConstantKind::Intercept:
        return "K_{\\mathrm{ii}," + x + "}";
    }
    // Reached only by a value that matches no case. As the switch has no default, a compiler's
    // switch warning can point out a new kind that still lacks a symbol.
    return {};
}

// Writes a table of the constants with their definitions and values, then v and its denominator as
// aligned equations. It takes no Style: LaTeX text is never executed, so names need no test for
// being identifiers and nothing is read from K or C.
std::string latexCode(const RateLaw& law, const KineticParameters& parameters,
                      const RateLawNames& names, bool wholeDocument) {
    const PolynomialText polynomials(latexPolynomials);
    std::vector<std::string> constants;
    for (const RateLawConstant& constant : law.constants())
        constants.push_back(latexName(constant.name));
    std::vector<std::string> species;
    for (const RateLawSpecies& s : law.species())
        species.push_back(latexSpecies(s.name));
    // The braces of \frac group both parts, so the parentheses that valueCode has to add are not
    // needed here.
    auto frac = [](const std::string& top, const std::string& bottom) {
        return "\\frac{" + top + "}{" + bottom + "}";
    };
    auto coefficient = [&](const CoefficientRef& ref) {
        return latexCoefficient(coefficientName(names, ref));
    };
    auto monomial = [&](const std::vector<VariablePower>& m) {
        std::string text;
        polynomials.product(text, m, species);
        return text;
    };
    // As in clelandCode, the kind must exist: V2 and Keq may be asked for only in the reversible
    // form.
    auto symbol = [&](KineticConstantKind kind) {
        return latexConstant(law, parameters.constants[*parameters.find(kind)]);
    };

    std::string out;
    // A fragment leaves the preamble to the document that includes it, which must load amsmath for
    // align*. In a whole document \allowdisplaybreaks lets a long denominator run over a page
    // break.
    if (wholeDocument)
        out += "\\documentclass{article}\n\\usepackage{amsmath}\n\\allowdisplaybreaks\n"
               "\\begin{document}\n";
    out += "% Cleland's kinetic parameters of " + subject(law) +
           ", written by lorimel-cli.\n\\begin{tabular}{lll}\nConstant & Definition & Value "
           "\\\\\n\\hline\n";
    for (const KineticConstant& constant : parameters.constants) {
        std::string value;
        polynomials.factored(value, constant.value.numerator, constants);
        // A denominator of 1 is left out, so the value is not set as a fraction over 1.
        if (!isOne(constant.value.denominator)) {
            std::string bottom;
            polynomials.factored(bottom, constant.value.denominator, constants);
            value = frac(value, bottom);
        }
        const CoefficientRatio& ratio = constant.definition;
        out += "$" + latexConstant(law, constant) + "$ & $" + (ratio.negated ? "-" : "") +
               coefficient(ratio.top) + " / " + coefficient(ratio.bottom) + "$ & $" + value +
               "$ \\\\\n";
    }
    out += "\\end{tabular}\n\\begin{align*}\nv &= ";
    const bool reversible = parameters.reverseNumerator.has_value();
    std::string top = symbol(KineticConstantKind::V1) + " ";
    if (reversible)
        top += symbol(KineticConstantKind::V2) + " \\left(" + monomial(parameters.substrates) +
               " - " + frac(monomial(parameters.products), symbol(KineticConstantKind::Keq)) +
               "\\right)";
    else
        top += monomial(parameters.substrates);
    // The denominator is named \Delta in the fraction and written out on the next row, since a
    // long sum would not fit below the bar.
    out += frac(top, "\\Delta") + " \\\\\n\\Delta &= ";
    for (std::size_t t = 0; t < parameters.cleland.size(); ++t) {
        const ClelandTerm& term = parameters.cleland[t];
        std::vector<std::string> factors;
        std::vector<std::string> divisors;
        if (term.product) {
            // Splits the exponents by sign as clelandCode does, with the magnitude as the power.
            for (const auto& [index, exponent] : *term.product) {
                std::string power;
                polynomials.power(power, latexConstant(law, parameters.constants[index]),
                                  std::uint32_t(exponent < 0 ? -exponent : exponent));
                (exponent > 0 ? factors : divisors).push_back(std::move(power));
            }
        } else {
            // The same scaling as in clelandCode, V1 over Keq on the product side and V2
            // otherwise; the two must agree for the LaTeX to state the law that the functions
            // compute.
            if (reversible && term.productSide) {
                factors.push_back(symbol(KineticConstantKind::V1));
                divisors.push_back(symbol(KineticConstantKind::Keq));
            } else if (reversible) {
                factors.push_back(symbol(KineticConstantKind::V2));
            }
            factors.push_back(frac(coefficient(term.ratio.top), coefficient(term.ratio.bottom)));
        }
        const std::vector<VariablePower>& m = law.denominator().monomial(term.denominatorIndex);
        if (!m.empty())
            factors.push_back(monomial(m));
        // In math mode the spaces do not show, but they keep a command from running into a letter
        // that follows it. An empty list gives 1, so a term with divisors alone still has a
        // numerator.
        auto joined = [](const std::vector<std::string>& items) {
            std::string text;
            for (std::size_t k = 0; k < items.size(); ++k)
                text += (k > 0 ? " " : "") + items[k];
            return text.empty() ? std::string("1") : text;
        };
        std::string text =
            divisors.empty() ? joined(factors) : frac(joined(factors), joined(divisors));
        // A new row starts at each third term: 7 terms fill rows of 3, 3 and 1. The first term has
        // no sign before it, as it follows the equals sign.
        if (t > 0)
            out += t % 3 == 0 ? " \\\\\n  &\\quad + " : " + ";
        out += text;
    }
    out += "\n\\end{align*}\n";
    if (wholeDocument)
        out += "\\end{document}\n";
    return out;
}

} // namespace

// Returns the two functions as separate texts. Both are built from the same names and Style, so
// the fields that the first writes are those the second reads.
MatlabKineticParameters matlabKineticParameters(const RateLaw& law,
                                                const KineticParameters& parameters) {
    const RateLawNames names = rateLawNames(law);
    const Style style = styleOf(law, OutputLanguage::Matlab);
    return {matlabParameters(law, parameters, names, style),
            matlabCleland(law, parameters, names, style)};
}

std::string kineticParametersCode(const RateLaw& law, const KineticParameters& parameters,
                                  OutputLanguage language, bool wholeDocument) {
    // The single text for MATLAB is the two functions joined by matlabClelandSeparator.
    if (language == OutputLanguage::Matlab) {
        const MatlabKineticParameters functions = matlabKineticParameters(law, parameters);
        return functions.parameters + std::string(matlabClelandSeparator) + functions.cleland;
    }
    const RateLawNames names = rateLawNames(law);
    if (language == OutputLanguage::Latex)
        return latexCode(law, parameters, names, wholeDocument);
    // Any language other than MATLAB and LaTeX ends up here, and pythonCode tells SymPy from
    // Python by the Style. `wholeDocument` matters to LaTeX alone.
    return pythonCode(law, parameters, names, styleOf(law, language));
}

} // namespace lorimel
