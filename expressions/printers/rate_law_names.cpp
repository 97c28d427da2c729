#include "rate_law_names.h"

#include "expressions/script_names.h"

#include <algorithm>
#include <set>

namespace lorimel {

namespace {

constexpr std::size_t longestName = 63;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A species name that can stand in a coefficient's name as it is.
bool isPlainToken(const std::string& name) {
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
                name += "C" + std::to_string(species.concentration + 1);
                if (factor.power > 1)
                    name += "p" + std::to_string(factor.power);
            }
        }
        tooLong = tooLong || name.size() > longestName;
        names.push_back(std::move(name));
    }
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

std::string formingStepsText(const StepSelection& selection) {
    if (selection.formingSteps.empty())
        return {};
    std::string text =
        selection.formingSteps.size() == 1 ? "the net rate of " : "the net rates of ";
    for (std::size_t k = 0; k < selection.formingSteps.size(); ++k) {
        const FormingStep& forming = selection.formingSteps[k];
        const std::int32_t size = forming.change < 0 ? -forming.change : forming.change;
        if (k > 0)
            text += forming.change < 0 ? " - " : " + ";
        else if (forming.change < 0)
            text += "-";
        if (size != 1)
            text += std::to_string(size) + " x ";
        text += "step " + std::to_string(forming.step + 1);
    }
    return text;
}

} // namespace lorimel
