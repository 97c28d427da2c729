/*
 * Builds the plain-text report on a rate law's kinetic constants by appending to one string from
 * top to bottom. kineticParametersText sets the order: heading, species lists, table of constants,
 * Haldane relations, Cleland's form, notes; it returns early when a direction of the numerator has
 * several terms. Species, constants and coefficients arrive as indices, so the name lists taken
 * from the law must keep the law's order. Namer turns coefficient references into names, and
 * constantProductText writes both the Haldane relations and the named terms of Cleland's form.
 */
#include "kinetic_parameters_text.h"

#include "polynomial_text.h"
#include "rate_law_names.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace lorimel {

namespace {

// The one printer behind factored values, species monomials and powers of constants, so that all
// three share one notation.
const PolynomialText people{matlabPolynomials};

// Position i must hold the name of constant i of the law, because the polynomial printer looks
// variables up by index.
std::vector<std::string> constantNames(const RateLaw& law) {
    std::vector<std::string> names;
    for (const RateLawConstant& constant : law.constants())
        names.push_back(constant.name);
    return names;
}

// Kept in the law's order: VariablePower::variable and the entries of parameters.others index
// straight into it.
std::vector<std::string> speciesNames(const RateLaw& law) {
    std::vector<std::string> names;
    for (const RateLawSpecies& species : law.species())
        names.push_back(species.name);
    return names;
}

// True only for a factored value with content 1 and no factors. An unfactored polynomial is never
// recognised as 1, so its division stays written out.
bool isOne(const FactoredPolynomial& value) {
    return value.factored && value.content == 1 && value.factors.empty();
}

// One factor written without parentheses: a lone name, or a number.
bool standsAlone(const FactoredPolynomial& value) {
    // An unfactored value keeps its whole polynomial in the first factor, which must therefore
    // exist. A lone k1 passes; 2*k1, k1*k2 and k1 + k2 do not.
    if (!value.factored)
        return value.factors.front().polynomial.size() == 1 &&
               value.factors.front().polynomial.front().product.size() <= 1 &&
               value.factors.front().polynomial.front().coefficient == 1;
    // With no factors the value is just its content. A negative number is refused, so that it is
    // written as a/(-2).
    if (value.factors.empty())
        return value.content > 0;
    // Content 2 or a power of 2 already fails here, so such a denominator gets parentheses.
    return value.content == 1 && value.factors.size() == 1 && value.factors.front().power == 1 &&
           value.factors.front().polynomial.size() == 1;
}

// Writes numerator over denominator and drops a denominator of 1. The parentheses are decided
// separately for each side, because a factored product above the line needs none while below the
// line it does.
std::string valueText(const RationalValue& value, const std::vector<std::string>& constants) {
    std::string text;
    people.factored(text, value.numerator, constants);
    if (isOne(value.denominator))
        return text;
    // A sum written bare needs parentheses before the division.
    const bool bareSum = (!value.numerator.factored ||
                          (value.numerator.content == 1 && value.numerator.factors.size() == 1 &&
                           value.numerator.factors.front().power == 1)) &&
                         !value.numerator.factors.empty() &&
                         value.numerator.factors.front().polynomial.size() > 1;
    // With k1 + k2 over k3, leaving these out would divide k2 alone.
    if (bareSum)
        text = "(" + text + ")";
    // Division reads from left to right, so a denominator k3*k4 written bare would multiply by k4
    // instead of dividing by it.
    std::string bottom;
    people.factored(bottom, value.denominator, constants);
    return text + "/" + (standsAlone(value.denominator) ? bottom : "(" + bottom + ")");
}

// The names --rate-law gives the coefficients, and a ratio written with them.
class Namer {
public:
    // The names are worked out once here and then looked up for each row and term.
    explicit Namer(const RateLaw& law) : names_(rateLawNames(law)) {}

    // The reference points into names_, so it must not outlive this object. The index is not
    // checked against the list.
    const std::string& operator()(const CoefficientRef& ref) const {
        return ref.numerator ? names_.numerator[ref.index] : names_.denominator[ref.index];
    }
    // The minus stands before the whole ratio: a negated ratio of a to b reads -a / b.
    std::string ratio(const CoefficientRatio& ratio) const {
        return (ratio.negated ? "-" : "") + (*this)(ratio.top) + " / " + (*this)(ratio.bottom);
    }

private:
    RateLawNames names_;
};

std::string monomialText(const std::vector<VariablePower>& monomial,
                         const std::vector<std::string>& species) {
    std::string text;
    people.product(text, monomial, species);
    return text;
}

// An empty list gives the word "none", which keeps the report's sentences and species lines
// complete.
std::string joined(const std::vector<std::string>& items) {
    if (items.empty())
        return "none";
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i > 0 ? ", " : "") + items[i];
    return text;
}

// Powers are written as counts before the name, as in a reaction: A squared times B becomes "2 A,
// B".
std::string speciesList(const std::vector<VariablePower>& monomial,
                        const std::vector<std::string>& species) {
    std::vector<std::string> items;
    for (const VariablePower& factor : monomial) {
        std::string item = species[factor.variable];
        if (factor.power > 1)
            item = std::to_string(factor.power) + " " + item;
        items.push_back(item);
    }
    return joined(items);
}

// Text longer than the width is returned uncut, so a column lines up only if its width was
// measured over all its rows first.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// The text as lines of at most `width` bytes, broken at spaces (a longer word stands alone).
std::string wrapped(const std::string& text, std::size_t width = 100) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A word runs to the next space or, for the last one, to the end of the text.
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t lineLength = out.size() - lineStart;
        // The 1 counts the joining space. At width 100, a line of 95 bytes still takes a word of 4
        // (95 + 1 + 4 = 100), while a word of 5 starts a new line. An empty line takes any word,
        // which is how an overlong one gets through.
        if (lineLength > 0 && lineLength + 1 + (end - start) > width) {
            out += '\n';
            // Set after the line feed is appended, so that the line feed does not count towards
            // the next line's length.
            lineStart = out.size();
        } else if (lineLength > 0) {
            out += ' ';
        }
        out.append(text, start, end - start);
        start = end + 1;
    }
    // The last line feed is added here, so callers must not add their own; empty text gives a lone
    // line feed.
    return out + "\n";
}

std::string withoutTrailingSpaces(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// Goes over the constants twice: once to measure the two padded columns, once to print.
void addTable(std::string& out, const RateLaw& law, const KineticParameters& parameters,
              const Namer& name) {
    const std::vector<std::string> constants = constantNames(law);
    // The widths start from the headings. If no name is longer than "Constant", the width stays 8
    // and definitions begin after 10 characters, the 2 being the gap between columns.
    std::size_t nameWidth = std::string("Constant").size();
    std::size_t definitionWidth = std::string("Definition").size();
    for (const KineticConstant& constant : parameters.constants) {
        nameWidth = std::max(nameWidth, constant.name.size());
        definitionWidth = std::max(definitionWidth, name.ratio(constant.definition).size());
    }
    out += withoutTrailingSpaces(padded("Constant", nameWidth + 2) +
                                 padded("Definition", definitionWidth + 2) + "Value") +
           "\n";
    for (const KineticConstant& constant : parameters.constants) {
        out += padded(constant.name, nameWidth + 2) +
               padded(name.ratio(constant.definition), definitionWidth + 2) +
               valueText(constant.value, constants) + "\n";
        // These rows start under the Definition column. Nothing after the ratio is padded, so
        // their ratios are left out of the width measured above.
        for (const OtherDefinition& other : constant.otherDefinitions)
            out += std::string(nameWidth + 2, ' ') + "not " + name.ratio(other.ratio) + " = " +
                   valueText(other.value, constants) + "\n";
    }
}

std::string noteText(ParameterNote note, const RateLaw& law, const KineticParameters& parameters) {
    const std::vector<std::string> species = speciesNames(law);
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a new note without a text. A value outside the cases falls through to the empty string.
    switch (note) {
    case ParameterNote::NoSubstrateTerm:
        return "The denominator has no term in " + monomialText(parameters.substrates, species) +
               ", the substrates together: V1 and the Michaelis constants of the substrates are "
               "not defined, nor is Cleland's form.";
    case ParameterNote::NoProductTerm:
        return "The denominator has no term in " + monomialText(parameters.products, species) +
               ", the products together: V2 and the Michaelis constants of the products are not "
               "defined, nor is Cleland's form.";
    case ParameterNote::NoConstantTerm:
        return "The denominator has no constant term (as in a ping-pong mechanism): no "
               "inhibition constant is the constant term over a reactant's term; those given "
               "come from the terms of the other side.";
    case ParameterNote::SquaredSpecies:
        return "A species stands in the denominator to a higher power than in the numerator: "
               "the rate law is not of Cleland's shape. The constants above are the ratios of "
               "coefficients they name, but "
               "V1 and V2 are no longer the velocities at saturation nor the K_X the "
               "concentrations of half saturation; a term no product of them equals keeps its "
               "ratio of coefficients.";
    case ParameterNote::SquaredReactant:
        return "A reactant stands squared in its side's term of the numerator: it has no "
               "Michaelis or inhibition constant.";
    }
    return {};
}

std::string outcomeText(const RateLaw& law, const KineticParameters& parameters) {
    const std::vector<std::string> species = speciesNames(law);
    // The terms are indices into the numerator's monomials, so they must come from the same law.
    auto monomials = [&](const std::vector<std::size_t>& terms) {
        std::vector<std::string> texts;
        for (const std::size_t i : terms)
            texts.push_back(monomialText(law.numerator().monomial(i), species));
        return texts;
    };
    const std::vector<std::string> forward = monomials(parameters.forwardTerms);
    const std::vector<std::string> reverse = monomials(parameters.reverseTerms);
    // Both directions are listed whichever one has too many terms; a direction without terms shows
    // as "none".
    return "The numerator has several forward terms (" + joined(forward) +
           ") or several reverse terms (" + joined(reverse) +
           "): the velocity is not of Cleland's shape, where each direction is one "
           "concentration term. V1, V2, Keq and the Michaelis and inhibition constants are not "
           "ratios of two of its coefficients, so none is given.";
}

void addCleland(std::string& out, const RateLaw& law, const KineticParameters& parameters,
                const Namer& name) {
    const std::vector<std::string> species = speciesNames(law);
    // This flag settles the shape of the whole formula. Without a reverse term neither V2 nor Keq
    // appears in the numerator, and the prefixes of the denominator terms below must agree with
    // that.
    const bool reversible = parameters.reverseNumerator.has_value();
    const std::string substrates = monomialText(parameters.substrates, species);
    out += "Cleland's form:\n";
    if (reversible) {
        const std::string products = monomialText(parameters.products, species);
        out += "  v = V1*V2*(" + substrates + " - " + products + "/Keq) / (\n";
    } else {
        out += "  v = V1*" + substrates + " / (\n";
    }
    bool anyUnnamed = false;
    for (std::size_t t = 0; t < parameters.cleland.size(); ++t) {
        const ClelandTerm& term = parameters.cleland[t];
        const std::vector<VariablePower>& m = law.denominator().monomial(term.denominatorIndex);
        std::string text;
        // A term that equals a product of the constants is written with them; otherwise the bare
        // ratio of coefficients stands in for it.
        if (term.product) {
            text = constantProductText(law, parameters, *term.product, m);
        } else {
            anyUnnamed = true;
            const std::string ratio =
                "(" + name(term.ratio.top) + "/" + name(term.ratio.bottom) + ")";
            // The reversible numerator carries V1*V2, so a bare ratio needs V2, or V1/Keq on the
            // product side, to be on the same scale. The irreversible numerator carries only V1,
            // and the ratio needs no prefix.
            const std::string prefix = !reversible ? "" : term.productSide ? "V1/Keq*" : "V2*";
            // The constant term has an empty monomial, so the multiplication sign is left out with
            // it.
            text = prefix + ratio + (m.empty() ? "" : "*" + monomialText(m, species));
        }
        // Both prefixes are 8 characters wide, which lines the terms up under one another.
        out += std::string(t == 0 ? "        " : "      + ") + text + "\n";
    }
    out += "      )\n";
    // Explained once after the formula, and only if some term was written as a ratio.
    if (anyUnnamed)
        out += wrapped("A term written with a ratio of coefficients is one that no product of "
                       "powers of the constants above equals.");
}

} // namespace

// Sorts the constants, then splits them by the sign of their exponents. With V2 and K_Q at 1, K_iA
// and Keq at -1 and the monomial A*P, the top collects V2, K_Q and A*P and the bottom K_iA and
// Keq, giving V2*K_Q*A*P/(K_iA*Keq).
std::string constantProductText(const RateLaw& law, const KineticParameters& parameters,
                                const ConstantProduct& product,
                                const std::vector<VariablePower>& monomial) {
    // V1 and V2 first, Keq last, the others in between by species (K_iA*K_B).
    auto place = [&](std::size_t constant) {
        const KineticConstant& c = parameters.constants[constant];
        const int group = c.kind == KineticConstantKind::Keq ? 2
                          : c.kind == KineticConstantKind::V1 || c.kind == KineticConstantKind::V2
                              ? 0
                              : 1;
        // Compared left to right: group, then species, then kind, so constants of one species stay
        // together. A constant without a species counts as species 0 within its group.
        return std::tuple(group, c.species.value_or(0), int(c.kind));
    };
    ConstantProduct ordered = product;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const auto& a, const auto& b) { return place(a.first) < place(b.first); });
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    for (const auto& [constant, exponent] : ordered) {
        std::string text;
        // Only the size of the exponent is printed, since its sign is shown by the side: an
        // exponent of -2 puts a square below the line.
        people.power(text, parameters.constants[constant].name,
                     std::uint32_t(exponent < 0 ? -exponent : exponent));
        (exponent > 0 ? top : bottom).push_back(std::move(text));
    }
    // Added after the constants, so the species come last above the line.
    if (!monomial.empty())
        top.push_back(monomialText(monomial, speciesNames(law)));
    auto productOf = [](const std::vector<std::string>& items) {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i > 0 ? "*" : "") + items[i];
        return text;
    };
    // With nothing above the line a 1 is needed: a single constant at exponent -1 reads 1/K_A, and
    // the empty product is plain 1.
    std::string text = top.empty() ? "1" : productOf(top);
    if (bottom.size() == 1)
        text += "/" + bottom.front();
    else if (bottom.size() > 1)
        text += "/(" + productOf(bottom) + ")";
    return text;
}

std::string kineticParametersText(const RateLaw& law, const KineticParameters& parameters) {
    const std::vector<std::string> species = speciesNames(law);
    const Namer name(law);
    std::string out = "Kinetic parameters of the velocity of " + law.selection().text +
                      ", per unit of total enzyme as v is\n";
    if (!law.assumption().empty())
        out += wrapped(law.assumption());
    // With several terms in one direction the constants are not defined, so the report ends with
    // the reason, before any table or formula.
    if (parameters.outcome == ParametersOutcome::SeveralForwardTerms ||
        parameters.outcome == ParametersOutcome::SeveralReverseTerms) {
        out += "\n" + wrapped(outcomeText(law, parameters));
        return out;
    }
    out += "Each is a ratio of coefficients of v = N/D, named as --rate-law " +
           law.selection().text + " names them.\n\n";
    out += "Substrates: " + speciesList(parameters.substrates, species) + "\n";
    out += "Products: " + speciesList(parameters.products, species) +
           (parameters.reverseNumerator ? "" : " (the numerator has no reverse term)") + "\n";
    std::vector<std::string> others;
    for (const std::uint32_t s : parameters.others)
        others.push_back(species[s]);
    out += "Other species (inhibitors): " + joined(others) + "\n\n";
    addTable(out, law, parameters, name);
    // Explains the "not" rows, so it is printed only when the table has at least one.
    if (std::any_of(parameters.constants.begin(), parameters.constants.end(),
                    [](const KineticConstant& c) { return !c.otherDefinitions.empty(); }))
        out += wrapped("A K_iX is taken, as Cleland takes it, from the other side's whole term "
                       "where the denominator has it with X, else from the constant term; the "
                       "ratios after \"not\" fit the same rule but have other values.");
    // A constant is listed once, whether its own value or one of its other definitions was left
    // unreduced.
    std::vector<std::string> unreduced;
    for (const KineticConstant& constant : parameters.constants) {
        if (!constant.value.reduced ||
            std::any_of(constant.otherDefinitions.begin(), constant.otherDefinitions.end(),
                        [](const OtherDefinition& other) { return !other.value.reduced; }))
            unreduced.push_back(constant.name);
    }
    if (!unreduced.empty())
        out += wrapped("Not reduced: " + joined(unreduced) +
                       ". A value whose coefficients have "
                       "more than " +
                       std::to_string(largestReducedCoefficient) +
                       " terms stands as the two coefficients it is the ratio of, their common "
                       "factor not cancelled, since reducing it would take too long.");
    // Without Keq the whole section is dropped. With Keq but no relation the heading stays and
    // says "none", which tells the reader that the two cases differ.
    if (parameters.find(KineticConstantKind::Keq)) {
        out += "\nHaldane relations:\n";
        if (parameters.haldane.empty())
            out += "  none: no product of powers of the other constants equals Keq\n";
        for (const ConstantProduct& relation : parameters.haldane)
            out += "  Keq = " + constantProductText(law, parameters, relation) + "\n";
    }
    out += "\n";
    // "See below" refers to the notes printed next, so these have to follow this section.
    if (!parameters.cleland.empty())
        addCleland(out, law, parameters, name);
    else
        out += "Cleland's form: not defined (see below)\n";
    for (const ParameterNote note : parameters.notes)
        out += "\n" + wrapped(noteText(note, law, parameters));
    return out;
}

} // namespace lorimel
