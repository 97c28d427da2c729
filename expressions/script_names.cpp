#include "script_names.h"

#include "model/text_bytes.h"
#include "support/identifier_characters.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace lorimel {

namespace {

constexpr std::size_t longestIdentifier = 63;

// The keywords of Octave, which include those of MATLAB.
// clang-format off
constexpr auto keywords = std::to_array<std::string_view>({
    "__FILE__", "__LINE__", "break", "case", "catch", "classdef", "continue", "do", "else",
    "elseif", "end", "end_try_catch", "end_unwind_protect", "endarguments", "endclassdef",
    "endenumeration", "endevents", "endfor", "endfunction", "endif", "endmethods", "endparfor",
    "endproperties", "endspmd", "endswitch", "endwhile", "for", "function", "global", "if",
    "otherwise", "parfor", "persistent", "return", "spmd", "switch", "try", "until",
    "unwind_protect", "unwind_protect_cleanup", "while",
});
// clang-format on

bool isKeyword(std::string_view name) {
    return std::find(keywords.begin(), keywords.end(), name) != keywords.end();
}

} // namespace

std::optional<std::string> readsOtherwiseInMatlab(std::string_view name) {
    if (name.empty() || !isAsciiLetter(name.front()))
        return "it does not begin with a letter";
    if (name.size() > longestIdentifier)
        return "it is longer than 63 characters";
    if (isKeyword(name))
        return "it is a keyword";
    return std::nullopt;
}

namespace {

// The script's own variables that a rate constant of the same name would overwrite before the
// script is done with them.
bool isScriptVariable(std::string_view name) {
    return name == "K" || name == "E";
}

std::string reasonFor(std::string_view name) {
    if (name.empty())
        return "the name is empty";
    if (!isAsciiLetter(name.front()))
        return "it does not begin with a letter";
    if (std::optional<std::string> character = nonIdentifierCharacterReason(name))
        return *std::move(character);
    if (name.size() > longestIdentifier)
        return "it is longer than 63 characters";
    if (isKeyword(name))
        return "it is a keyword";
    if (name == "K")
        return "the script's rate vector is K";
    return "the script's numerators are E";
}

// k-1 becomes km1 and k+1 kp1; any other character that an identifier cannot hold becomes an
// underscore, a name that does not begin with a letter gets a leading k, and so do keywords and
// the script's own variables.
std::string spell(std::string_view name) {
    std::string spelled = spelledWithIdentifierCharacters(name);
    if (spelled.empty() || !isAsciiLetter(spelled.front()) || isKeyword(spelled) ||
        isScriptVariable(spelled))
        spelled.insert(spelled.begin(), 'k');
    if (spelled.size() > longestIdentifier)
        spelled.resize(longestIdentifier);
    return spelled;
}

} // namespace

bool isScriptIdentifier(std::string_view name) {
    return !name.empty() && name.size() <= longestIdentifier && isAsciiLetter(name.front()) &&
           std::all_of(name.begin(), name.end(), isIdentifierCharacter) && !isKeyword(name);
}

std::vector<ScriptNameProblem> scriptNameProblems(const TransitionList& transitions) {
    std::set<std::string, std::less<>> taken;
    for (const Transition& transition : transitions)
        taken.emplace(untilNul(transition.rateName));

    std::vector<ScriptNameProblem> problems;
    std::set<std::string_view> reported;
    for (const Transition& transition : transitions) {
        const std::string_view name = untilNul(transition.rateName);
        if ((isScriptIdentifier(name) && !isScriptVariable(name)) || !reported.insert(name).second)
            continue;
        std::string suggestion = spell(name);
        // Keep clear of the file's other names and of earlier suggestions.
        for (int copy = 2; taken.count(suggestion) != 0; ++copy) {
            std::string suffix(1, '_');
            suffix += std::to_string(copy);
            std::string base = spell(name);
            base.resize(std::min(base.size(), longestIdentifier - suffix.size()));
            suggestion = base + suffix;
        }
        taken.insert(suggestion);
        problems.push_back({std::string(name), reasonFor(name), std::move(suggestion)});
    }
    return problems;
}

bool carriesConcentrations(std::string_view name) {
    return name.find('*') != std::string_view::npos && name.front() != '*' && name.back() != '*' &&
           name.find("**") == std::string_view::npos;
}

std::string concentrationsNote(std::string_view example, std::string_view client) {
    const std::size_t star = example.find('*');
    const std::string_view species = example.substr(star + 1);
    std::string text = "this file carries concentrations (\"";
    text.append(example).append("\" is the rate constant ").append(example.substr(0, star));
    if (species.find('*') == std::string_view::npos)
        text.append(" times the concentration of ").append(species);
    else
        text.append(" times concentrations");
    text.append("): the script takes such a rate field as one name, which ").append(client);
    text.append(" cannot run; lorimel-cli --rate-law and lorimel-view derive the file's velocity");
    return text;
}

} // namespace lorimel
