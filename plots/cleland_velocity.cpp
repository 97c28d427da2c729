/*
 * Evaluates a velocity written in kinetic constants such as V1 and Keq, and chooses between that
 * form and the rate law from the names a values file gives. The ClelandVelocity constructor
 * flattens the symbolic parameters into index and exponent pairs, so that velocity() has only
 * numbers left to multiply and add. constantValues turns numeric rate constants into kinetic ones
 * through the stored rational values. plottedVelocityOfValues sorts the given names with
 * valueNames and then hands over to plottedVelocity or plottedClelandVelocity, or raises a
 * PlotError when both kinds remain. A velocity without a usable form is refused while the object
 * is built, not while it is evaluated.
 */
#include "cleland_velocity.h"

#include "rate_law_velocity.h"

#include "expressions/printers/kinetic_parameters_text.h"
#include "expressions/printers/rate_law_names.h"
#include "model/mechanism_graph.h"
#include "rate_law/file_rate_law.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lorimel {

namespace {

// A product of powers of `values` over [first, last).
template <typename Iterator>
long double productOf(Iterator first, Iterator last, std::span<const double> values) {
    // An empty range gives 1, which is what a term without constants or without concentrations
    // needs.
    long double product = 1;
    for (; first != last; ++first) {
        const long double base = values[first->index];
        const std::int32_t exponent = first->exponent;
        // A negative exponent divides step by step: base 2 with exponent -3 gives 1/2/2/2 = 0.125.
        // Exponent 0 skips the loop, so the factor is 1 even for a zero base.
        for (std::int32_t p = 0; p < (exponent < 0 ? -exponent : exponent); ++p)
            product = exponent < 0 ? product / base : product * base;
    }
    return product;
}

// Why Cleland's form of the velocity is not there, in the words of --parameters.
std::string noFormReason(const RateLaw& law, const KineticParameters& parameters) {
    const std::string velocity = "the velocity of " + law.selection().text;
    switch (parameters.outcome) {
    case ParametersOutcome::NoForwardTerm:
        return velocity + " has no forward term, so it has no V1 and no Cleland form: every term "
                          "of its numerator is negative";
    case ParametersOutcome::SeveralForwardTerms:
    case ParametersOutcome::SeveralReverseTerms:
        return "the numerator of " + velocity +
               " has several forward terms or several reverse terms: the velocity is not of "
               "Cleland's shape, so it has no kinetic constants";
    case ParametersOutcome::Parameters:
        break;
    }
    // Reached when the outcome is Parameters but there are no terms of the form to use. The first
    // of the two notes found in the list decides the message; other notes are passed over.
    for (const ParameterNote note : parameters.notes) {
        if (note == ParameterNote::NoSubstrateTerm)
            return "the denominator of " + velocity + " has no term in " +
                   constantProductText(law, parameters, {}, parameters.substrates) +
                   ", the substrates together: V1 is not defined, nor is Cleland's form";
        if (note == ParameterNote::NoProductTerm)
            return "the denominator of " + velocity + " has no term in " +
                   constantProductText(law, parameters, {}, parameters.products) +
                   ", the products together: V2 is not defined, nor is Cleland's form";
    }
    return "Cleland's form of " + velocity + " is not defined";
}

// A term of Cleland's form that no product of the constants equals, as --parameters writes it:
// V2*(D_S2/D_S)*S^2.
std::string ratioTermText(const RateLaw& law, const KineticParameters& parameters,
                          const ClelandTerm& term) {
    const RateLawNames names = rateLawNames(law);
    auto name = [&](const CoefficientRef& ref) {
        return ref.numerator ? names.numerator[ref.index] : names.denominator[ref.index];
    };
    const bool reversible = parameters.reverseNumerator.has_value();
    const std::vector<VariablePower>& m = law.denominator().monomial(term.denominatorIndex);
    // Only a reversible velocity has a factor in front of the ratio, and the side the term belongs
    // to picks which one.
    std::string text = !reversible ? "" : term.productSide ? "V1/Keq*" : "V2*";
    text.append("(").append(name(term.ratio.top)).append("/").append(name(term.ratio.bottom));
    text.append(")");
    // A term with an empty monomial is a pure constant, so its text ends after the ratio.
    if (!m.empty())
        text.append("*").append(constantProductText(law, parameters, {}, m));
    return text;
}

} // namespace

ClelandVelocity::ClelandVelocity(const RateLaw& law, const KineticParameters& parameters) {
    if (parameters.outcome != ParametersOutcome::Parameters || parameters.cleland.empty())
        throw PlotError(noFormReason(law, parameters));
    // All terms are checked before any is stored, because the loop that fills powers_ dereferences
    // term.product without asking again.
    for (const ClelandTerm& term : parameters.cleland)
        if (!term.product)
            throw PlotError("Cleland's form of the velocity of " + law.selection().text +
                            " has a term, " + ratioTermText(law, parameters, term) +
                            ", that no product of powers of the kinetic constants equals: the "
                            "constants alone do not give it");

    // A monomial numbers its variables by position in law.species(), while velocity() receives
    // concentrations in another order; each factor is renumbered here to its place in that
    // argument.
    auto concentrations = [&](const std::vector<VariablePower>& monomial) {
        std::vector<Power> powers;
        for (const VariablePower& factor : monomial)
            powers.push_back({law.species()[factor.variable].concentration,
                              static_cast<std::int32_t>(factor.power)});
        return powers;
    };
    // With a first term of two constant powers and one concentration power, and a second of one
    // constant power alone, termStart_ becomes 0, 3 and, after the closing entry, 4, while
    // speciesStart_ becomes 2, 4.
    for (const ClelandTerm& term : parameters.cleland) {
        termStart_.push_back(powers_.size());
        for (const auto& [index, exponent] : *term.product)
            powers_.push_back({index, exponent});
        speciesStart_.push_back(powers_.size());
        for (const Power& power : concentrations(law.denominator().monomial(term.denominatorIndex)))
            powers_.push_back(power);
    }
    // The closing entry gives the last term an end, so that termStart_ is one longer than the
    // number of terms.
    termStart_.push_back(powers_.size());
    reversible_ = parameters.reverseNumerator.has_value();
    substrates_ = concentrations(parameters.substrates);
    products_ = concentrations(parameters.products);
    // These are positions in parameters.constants, the order of constants_ and of the values
    // velocity() takes. The results of find are dereferenced unchecked: V1 must be present, and V2
    // and Keq too when there is a reverse numerator.
    v1_ = *parameters.find(KineticConstantKind::V1);
    if (reversible_) {
        v2_ = *parameters.find(KineticConstantKind::V2);
        keq_ = *parameters.find(KineticConstantKind::Keq);
    }
    for (const KineticConstant& constant : parameters.constants)
        constants_.push_back(constant.name);
    // Names are placed by concentration index, not by their order in law.species(), so that
    // speciesNames() lines up with the indices stored in powers_, substrates_ and products_.
    species_.resize(law.species().size());
    for (const RateLawSpecies& species : law.species())
        species_[species.concentration] = species.name;
    for (const KineticConstant& constant : parameters.constants)
        values_.push_back(constant.value);
    // The rate constants first appear in the order of their first lines.
    std::vector<std::size_t> byFirstLine(law.constants().size());
    for (std::size_t r = 0; r < byFirstLine.size(); ++r)
        byFirstLine[r] = r;
    std::sort(byFirstLine.begin(), byFirstLine.end(), [&](std::size_t a, std::size_t b) {
        return law.constants()[a].firstLine < law.constants()[b].firstLine;
    });
    rateConstantPlace_.resize(byFirstLine.size());
    for (std::size_t place = 0; place < byFirstLine.size(); ++place)
        rateConstantPlace_[byFirstLine[place]] = place;
    // Has to come after values_ and rateConstantPlace_ are filled, since constantValues reads
    // both.
    unitValues_ = constantValues(std::vector<double>(law.constants().size(), 1.0));
}

// Reorders the arguments into canonical numbering and then evaluates each constant as numerator
// over denominator. The span must hold at least as many values as the law has rate constants; its
// length is not checked.
std::vector<double> ClelandVelocity::constantValues(std::span<const double> rateConstants) const {
    std::vector<long double> canonical(rateConstantPlace_.size());
    for (std::size_t r = 0; r < canonical.size(); ++r)
        canonical[r] = rateConstants[rateConstantPlace_[r]];
    std::vector<double> values;
    values.reserve(values_.size());
    for (const RationalValue& value : values_)
        values.push_back(static_cast<double>(valueAt(value.numerator, canonical) /
                                             valueAt(value.denominator, canonical)));
    return values;
}

double ClelandVelocity::velocity(std::span<const double> constants,
                                 std::span<const double> concentrations) const {
    long double sum = 0;
    // Stops one short of the end of termStart_, whose last entry only closes the final term.
    for (std::size_t t = 0; t + 1 < termStart_.size(); ++t) {
        const auto first = powers_.begin() + static_cast<std::ptrdiff_t>(termStart_[t]);
        const auto middle = powers_.begin() + static_cast<std::ptrdiff_t>(speciesStart_[t]);
        const auto last = powers_.begin() + static_cast<std::ptrdiff_t>(termStart_[t + 1]);
        sum += productOf(first, middle, constants) * productOf(middle, last, concentrations);
    }
    const long double substrates =
        productOf(substrates_.begin(), substrates_.end(), concentrations);
    // The cast comes first so that the whole product is formed in long double. One way, with V1 =
    // 10, S = 2 and terms K = 3 and S, the velocity is 20 / 5 = 4. Reversible, with V1 = 10, V2 =
    // 4, Keq = 2, S = 3 and P = 2, the top is 40 * (3 - 1) = 80; it reaches zero when P/Keq equals
    // S.
    const long double top =
        reversible_
            ? static_cast<long double>(constants[v1_]) * constants[v2_] *
                  (substrates -
                   productOf(products_.begin(), products_.end(), concentrations) / constants[keq_])
            : static_cast<long double>(constants[v1_]) * substrates;
    const long double v = top / sum;
    // A zero sum makes the quotient infinite or NaN, and both come back as quiet NaN, so a caller
    // has one value to test for.
    return std::isfinite(v) ? static_cast<double>(v) : std::numeric_limits<double>::quiet_NaN();
}

std::unique_ptr<ClelandVelocity> plottedClelandVelocity(const MechanismGraph& graph,
                                                        const TransitionList& transitions,
                                                        std::string_view selection,
                                                        std::span<const ReactionStep> steps) {
    const RateVariables variables = readRateVariables(transitions);
    StepSelection selected = selectSteps(selection, graph, transitions, variables, steps);
    const RateLaw law =
        fileRateLaw(transitions, graph.stateCount(), variables, std::move(selected), steps);
    // Only the derivation of the parameters and the building of the form are inside the try.
    // Errors about the selection or the rate fields leave unchanged, without the advice to use
    // rate constants, which would not help there.
    try {
        return std::make_unique<ClelandVelocity>(law, kineticParameters(law));
    } catch (const PlotError& error) {
        // A plot can still be made of the rate constants.
        throw PlotError(std::string(error.what()) + "; give the rate constants instead");
    }
}

bool isKineticConstantName(std::string_view name, std::span<const std::string> species) {
    if (name == "V1" || name == "V2" || name == "Keq")
        return true;
    // The rest after the prefix must be a whole species name. Every prefix is tried, because a
    // name can split in more than one way: K_iA matches species A through K_i, and species iA
    // through K_.
    for (const std::string_view prefix : {"K_is_", "K_ii_", "K_i", "K_"})
        if (name.starts_with(prefix) &&
            std::find(species.begin(), species.end(), name.substr(prefix.size())) != species.end())
            return true;
    return false;
}

std::unique_ptr<VelocityFunction> plottedVelocityOfValues(const MechanismGraph& graph,
                                                          const TransitionList& transitions,
                                                          std::string_view selection,
                                                          const PlotValues& values,
                                                          std::span<const ReactionStep> steps) {
    const RateVariables variables = readRateVariables(transitions);
    const ValueNames names = valueNames(values, variables.constants, variables.species);
    // This test comes first, so values that name neither kind, or only names of both kinds, go to
    // the rate law.
    if (names.kineticConstants.empty())
        return plottedVelocity(graph, transitions, selection, steps);
    if (names.rateConstants.empty())
        return plottedClelandVelocity(graph, transitions, selection, steps);

    // A selection that does not fit the mechanism is said first, as for rate constants alone.
    selectSteps(selection, graph, transitions, variables, steps);
    auto joined = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& name : list)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    };
    throw PlotError("the values name rate constants (" + joined(names.rateConstants) +
                    ") and kinetic constants (" + joined(names.kineticConstants) +
                    "): give the values of one kind or of the other");
}

ValueNames valueNames(const PlotValues& values, std::span<const std::string> rateConstants,
                      std::span<const std::string> species) {
    auto isIn = [](std::span<const std::string> names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ValueNames names;
    for (const auto& entry : values) {
        const std::string& name = entry.first;
        const bool rate = isIn(rateConstants, name);
        const bool kinetic = !isIn(species, name) && isKineticConstantName(name, species);
        // A species name is not counted as a kinetic constant, so a species called V1 stays a
        // concentration. With rate constants k1 and K_S, species S and values k1, K_S and V1, the
        // lists become k1 and V1, and K_S is left out. Names of neither kind are dropped here
        // without an error.
        if (rate && kinetic)
            continue;
        if (rate)
            names.rateConstants.push_back(name);
        else if (kinetic)
            names.kineticConstants.push_back(name);
    }
    return names;
}

} // namespace lorimel
