/*
 * Checks derived kinetic constants numerically against the rate law. For each set it draws random
 * line values and concentrations, evaluates the law's coefficients from them, then compares each
 * constant's own quotient with the coefficient ratio that defines it, and Cleland's form with N/D.
 * The outcomes are gathered in a report, which can be asked for a verdict or turned into text.
 * Constant values are kept in the order of the parameters' list, because the evaluation of
 * Cleland's form looks them up by index.
 */
#include "kinetic_parameters_verification.h"

#include "report_number_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace lorimel {

namespace {

constexpr std::size_t setCount = 5;
constexpr std::uint64_t seed = 0x4b696e6574696373ULL;
// The report text spells this value out by hand, so the two have to change together.
constexpr long double tolerance = 1e-9L;

// The bound is relative to the caller's scale: a scale of 200 allows a difference of 2e-7. Two
// zeros agree even at scale zero, and a NaN agrees with nothing.
bool close(long double a, long double b, long double scale) {
    return std::fabs(a - b) <= tolerance * scale;
}

// The parts of Cleland's form at one set: v, and its gross value with the reverse term added.
struct ClelandValue {
    long double v = 0;
    long double gross = 0;
};

ClelandValue clelandValue(const RateLaw& law, const KineticParameters& parameters,
                          const std::vector<long double>& constantValues,
                          const std::vector<long double>& coefficients,
                          const std::vector<long double>& species) {
    auto constant = [&](KineticConstantKind kind) {
        // The lookup is dereferenced unchecked: V1 has to be among the constants, and for a
        // reversible law V2 and Keq too.
        return constantValues[*parameters.find(kind)];
    };
    auto monomial = [&](const std::vector<VariablePower>& m) {
        long double product = 1;
        for (const VariablePower& factor : m)
            product *= std::pow(species[factor.variable], static_cast<long double>(factor.power));
        return product;
    };
    const bool reversible = parameters.reverseNumerator.has_value();
    long double denominator = 0;
    for (const ClelandTerm& term : parameters.cleland) {
        long double c = 1;
        if (term.product) {
            for (const auto& [index, exponent] : *term.product)
                c *= std::pow(constantValues[index], static_cast<long double>(exponent));
        } else {
            // Both indexes go into the denominator's coefficients whatever the references'
            // numerator flags say, so such a ratio must not name a numerator coefficient.
            c = coefficients[term.ratio.top.index] / coefficients[term.ratio.bottom.index];
            // The reversible rate is scaled by V1 * V2 below, so ratio terms carry a factor to
            // balance it. With V1 = 6, V2 = 3 and no products, a lone substrate term 3 * A gives
            // 18 * A / (3 * A) = 6, which is V1. Product terms are used as listed, without this
            // factor.
            if (reversible)
                c *= term.productSide
                         ? constant(KineticConstantKind::V1) / constant(KineticConstantKind::Keq)
                         : constant(KineticConstantKind::V2);
        }
        denominator += c * monomial(law.denominator().monomial(term.denominatorIndex));
    }
    const long double forward = monomial(parameters.substrates);
    if (!reversible) {
        const long double v = constant(KineticConstantKind::V1) * forward / denominator;
        return {v, std::fabs(v)};
    }
    const long double scale =
        constant(KineticConstantKind::V1) * constant(KineticConstantKind::V2) / denominator;
    const long double reverse = monomial(parameters.products) / constant(KineticConstantKind::Keq);
    return {scale * (forward - reverse), std::fabs(scale) * (forward + reverse)};
}

} // namespace

bool ParameterVerificationReport::verified() const {
    return std::all_of(comparisons.begin(), comparisons.end(), [](const ParameterComparison& c) {
        return c.differing.empty() && c.clelandMatches;
    });
}

ParameterVerificationReport verifyKineticParameters(const RateLaw& law,
                                                    const KineticParameters& parameters,
                                                    std::size_t lineCount) {
    ParameterVerificationReport report;
    report.sets = setCount;
    report.tolerance = tolerance;
    report.constants = parameters.constants.size();

    std::mt19937_64 random(seed);
    std::uniform_real_distribution<long double> exponent(-1.0L, 1.0L);
    for (std::size_t s = 0; s < setCount; ++s) {
        std::vector<long double> lines;
        // Drawing the exponent spreads values evenly by magnitude between 0.1 and 10 and keeps
        // them positive. One generator serves all sets, so an extra draw here shifts every later
        // value.
        for (std::size_t i = 0; i < lineCount; ++i)
            lines.push_back(std::pow(10.0L, exponent(random)));
        std::vector<long double> concentrations;
        for (std::size_t j = 0; j < law.speciesOfConcentration().size(); ++j)
            concentrations.push_back(std::pow(10.0L, exponent(random)));
        std::vector<long double> constants;
        // Constants with the same first line share one value; lineCount has to exceed every
        // firstLine.
        for (const RateLawConstant& constant : law.constants())
            constants.push_back(lines[constant.firstLine]);
        std::vector<long double> species;
        // Species that refer to the same concentration get the same value, as the law requires.
        for (const RateLawSpecies& one : law.species())
            species.push_back(concentrations[one.concentration]);

        std::vector<long double> numerator;
        for (std::size_t i = 0; i < law.numerator().size(); ++i)
            numerator.push_back(valueAt(law.numerator().coefficient(i), constants));
        std::vector<long double> denominator;
        for (std::size_t i = 0; i < law.denominator().size(); ++i)
            denominator.push_back(valueAt(law.denominator().coefficient(i), constants));
        auto coefficient = [&](const CoefficientRef& ref) {
            return ref.numerator ? numerator[ref.index] : denominator[ref.index];
        };

        ParameterComparison comparison;
        std::vector<long double> values;
        for (const KineticConstant& constant : parameters.constants) {
            const long double value = valueAt(constant.value.numerator, constants) /
                                      valueAt(constant.value.denominator, constants);
            const CoefficientRatio& ratio = constant.definition;
            const long double defined =
                (ratio.negated ? -1 : 1) * coefficient(ratio.top) / coefficient(ratio.bottom);
            if (!close(value, defined, std::max(std::fabs(value), std::fabs(defined))))
                comparison.differing.push_back(constant.name);
            // Kept even when it differs, so that positions in values still match those in
            // parameters.constants.
            values.push_back(value);
        }
        if (!parameters.cleland.empty()) {
            comparison.hasCleland = true;
            const ClelandValue cleland =
                clelandValue(law, parameters, values, denominator, species);
            comparison.cleland = cleland.v;
            comparison.rateLaw = law.numerator().value(constants, species) /
                                 law.denominator().value(constants, species);
            // Measured against gross because forward and reverse may nearly cancel: at a scale of
            // 1, 5 - 4.999 leaves v = 0.001 but gross = 9.999, and rounding errors follow the size
            // of the terms, not of their difference.
            comparison.clelandMatches = close(cleland.v, comparison.rateLaw, cleland.gross);
        }
        report.comparisons.push_back(std::move(comparison));
    }
    return report;
}

std::string parameterVerificationText(const ParameterVerificationReport& report) {
    std::string text = "The kinetic constants compared with the ratios of coefficients they name, "
                       "and Cleland's form with v = N/D, for " +
                       std::to_string(report.sets) +
                       " sets of random rate constants and concentrations (long double, "
                       "tolerance 1e-09):\n";
    std::size_t differing = 0;
    for (std::size_t s = 0; s < report.comparisons.size(); ++s) {
        const ParameterComparison& c = report.comparisons[s];
        text += "set " + std::to_string(s + 1) + ": ";
        // Tested first, since without constants the list of differing names is empty too and would
        // read as a match.
        if (report.constants == 0) {
            text += "no constant to compare";
        } else if (c.differing.empty()) {
            text += "the " + std::to_string(report.constants) + " constants match";
        } else {
            text += "differ:";
            for (const std::string& name : c.differing)
                text += " " + name;
        }
        if (c.hasCleland)
            text += "; v = " + reportNumber(c.cleland) + " in Cleland's form, " +
                    reportNumber(c.rateLaw) +
                    " as N/D: " + (c.clelandMatches ? "matches" : "differs");
        text += "\n";
        // Counts sets, not constants: three differing names in one set add one. The condition is
        // the reverse of the one in verified(), and the two must stay in step for text and verdict
        // to agree.
        if (!c.differing.empty() || !c.clelandMatches)
            ++differing;
    }
    if (differing == 0)
        return text + "verified\n";
    return text + "not verified: " + std::to_string(differing) + " of " +
           std::to_string(report.comparisons.size()) + " sets differ\n";
}

} // namespace lorimel
