/*
 * Chooses the variable names of a printed rate law and puts the steps behind a selected species
 * into words. For the names, those of constants and species are gathered first, so that one used
 * for both is refused on both sides; coefficient names are then built from the monomials of each
 * sum. For the words, the ligands consumed by a step's forward line are counted, changed by the
 * step to give the right side, and joined with signs and weights.
 */
#include "rate_law_names.h"

#include "expressions/script_names.h"
#include "model/rate_field.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

namespace lorimel {

namespace {

constexpr std::size_t longestName = 63;

// Plain range tests do not depend on the locale and take bytes beyond ASCII, negative ones
// included, as no letter.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A species name that can stand in a coefficient's name as it is.
bool isPlainToken(const std::string& name) {
    // A final digit would be ambiguous: D_A2 could mean A squared or a species A2. An underscore
    // is refused because it separates the parts. The empty test comes first, since front() and
    // back() need a character.
    return !name.empty() && isLetter(name.front()) && !isDigit(name.back()) &&
           std::all_of(name.begin(), name.end(), [](char c) { return isLetter(c) || isDigit(c); });
}

bool keepsName(const std::string& name, const std::set<std::string>& otherKind) {
    static const std::set<std::string> reserved{"K", "C", "v", "N", "D"};
    return isScriptIdentifier(name) && !reserved.contains(name) && !name.starts_with("N_") &&
           !name.starts_with("D_") && !otherKind.contains(name);
}

std::vector<std::string> coefficientNames(const RateLaw& law, const CoefficientSum& sum,
                                          const std::string& prefix) {
    // One unsuitable name switches every species to the C<j> form. Mixing the forms could clash: a
    // species C1p squared would read C1p2, just like the first concentration squared.
    const bool plain = std::all_of(law.species().begin(), law.species().end(),
                                   [](const RateLawSpecies& s) { return isPlainToken(s.name); });
    std::vector<std::string> names;
    bool tooLong = false;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        std::string name = prefix;
        if (sum.monomial(i).empty())
            name += "_1";
        for (const VariablePower& factor : sum.monomial(i)) {
            const RateLawSpecies& species = law.species()[factor.variable];
            name += '_';
            if (plain) {
                name += species.name;
                if (factor.power > 1)
                    name += std::to_string(factor.power);
            } else {
                // The concentration counts from 0 and the written number from 1, so concentration
                // 0 squared gives C1p2.
                name += "C" + std::to_string(species.concentration + 1);
                if (factor.power > 1)
                    name += "p" + std::to_string(factor.power);
            }
        }
        tooLong = tooLong || name.size() > longestName;
        names.push_back(std::move(name));
    }
    // One long name renumbers the whole sum, because the two schemes cannot mix: a species m
    // squared would already be D_m2. Numerator and denominator are judged separately.
    if (tooLong) {
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = prefix + "_m" + std::to_string(i + 1);
    }
    return names;
}

} // namespace

RateLawNames rateLawNames(const RateLaw& law) {
    std::set<std::string> constantNames;
    std::set<std::string> speciesNames;
    for (const RateLawConstant& constant : law.constants())
        constantNames.insert(constant.name);
    for (const RateLawSpecies& species : law.species())
        speciesNames.insert(species.name);

    RateLawNames names;
    // A refused name still takes a place in the list, so positions keep matching the canonical
    // numbers.
    for (const RateLawConstant& constant : law.constants())
        names.constants.push_back(
            keepsName(constant.name, speciesNames) ? std::optional(constant.name) : std::nullopt);
    for (const RateLawSpecies& species : law.species())
        names.species.push_back(keepsName(species.name, constantNames) ? std::optional(species.name)
                                                                       : std::nullopt);
    names.numerator = coefficientNames(law, law.numerator(), "N");
    names.denominator = coefficientNames(law, law.denominator(), "D");
    return names;
}

namespace {

// The ligands of a rate field and how often each stands in it, in the order written.
std::vector<std::pair<std::string, std::int32_t>> ligandCounts(const Transition& transition) {
    // A list rather than a map keeps the written order; B, A, B gives B twice, then A once.
    std::vector<std::pair<std::string, std::int32_t>> counts;
    for (std::string_view species : parseRateField(transition.rateName, 0).species) {
        const auto listed = std::find_if(counts.begin(), counts.end(),
                                         [&](const auto& count) { return count.first == species; });
        if (listed == counts.end())
            counts.emplace_back(std::string(species), 1);
        else
            ++listed->second;
    }
    return counts;
}

// Ligands with a count of zero or less are left out, which removes those the step uses up.
std::string sideText(const std::string& form,
                     const std::vector<std::pair<std::string, std::int32_t>>& ligands) {
    std::string text = form;
    for (const auto& [name, count] : ligands)
        if (count > 0)
            text += " + " + (count > 1 ? std::to_string(count) + " " : std::string()) + name;
    return text;
}

// The step as a reaction between its forms, as the file writes it: `EAB <=> EQ + P`. Its right
// side holds what the forward line consumes, changed as the step changes it.
std::string stepText(const ReactionStep& step, const NamedMechanism& named) {
    const Transition& forward = named.transitions[step.forwardLine];
    const std::span<const std::string> stateNames = named.stateNames;
    auto formName = [&](std::int32_t state) {
        // States count from 1; one without a name is shown as its number.
        return state >= 1 && std::size_t(state) <= stateNames.size()
                   ? stateNames[std::size_t(state) - 1]
                   : std::to_string(state);
    };
    const std::vector<std::pair<std::string, std::int32_t>> left = ligandCounts(forward);
    // Starting from the left side keeps a ligand that the step leaves unchanged on both sides. If
    // A is consumed, its count goes from 1 to 0 and it vanishes; a released P is not listed yet
    // and is appended with 1.
    std::vector<std::pair<std::string, std::int32_t>> right = left;
    for (const LigandChange& ligand : step.ligands) {
        const auto listed = std::find_if(right.begin(), right.end(), [&](const auto& count) {
            return count.first == ligand.name;
        });
        if (listed == right.end())
            right.emplace_back(ligand.name, ligand.change);
        else
            listed->second += ligand.change;
    }
    return sideText(formName(forward.fromState), left) + (step.reverseLine ? " <=> " : " -> ") +
           sideText(formName(forward.toState), right);
}

} // namespace

std::string formingStepsText(const StepSelection& selection, const NamedMechanism& named) {
    if (selection.formingSteps.empty())
        return {};
    std::string text =
        selection.formingSteps.size() == 1 ? "the net rate of " : "the net rates of ";
    for (std::size_t k = 0; k < selection.formingSteps.size(); ++k) {
        const FormingStep& forming = selection.formingSteps[k];
        // The sign is written apart from the size, so that it can join two steps. Changes of 1 in
        // step index 0 and -2 in step index 2 give "step 1 - 2 x step 3", while a leading minus
        // stands directly before its step.
        const std::int32_t size = forming.change < 0 ? -forming.change : forming.change;
        if (k > 0)
            text += forming.change < 0 ? " - " : " + ";
        else if (forming.change < 0)
            text += "-";
        if (size != 1)
            text += std::to_string(size) + " x ";
        text += "step " + std::to_string(forming.step + 1);
        // The reaction is added only when both indices are in range and the forms have names;
        // otherwise the step number stands alone. The step index is tested before it is used to
        // reach the forward line.
        if (forming.step < named.steps.size() && !named.stateNames.empty() &&
            named.steps[forming.step].forwardLine < named.transitions.size())
            text += " (" + stepText(named.steps[forming.step], named) + ")";
    }
    return text;
}

} // namespace lorimel
