/*
 * Decides which rate constant and species names can be variables in a generated script and, for
 * each that cannot, gives a reason and a replacement. Both nameProblems functions work alike: test
 * the name, find the reason, respell it, then make the result unique with freshSuggestion. They
 * share the rule that the set of taken names holds every existing name before the first suggestion
 * is made, so that a suggestion cannot clash with a name met later. LaTeX output yields no
 * problems at all.
 */
#include "language_names.h"

#include "model/text_bytes.h"
#include "support/identifier_characters.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace lorimel {

namespace {

// clang-format off
constexpr auto pythonKeywords = std::to_array<std::string_view>({
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class",
    "continue", "def", "del", "elif", "else", "except", "finally", "for", "from", "global", "if",
    "import", "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise", "return", "try",
    "while", "with", "yield",
});
// clang-format on

bool isPythonKeyword(std::string_view name) {
    // The comparison is case-sensitive: True is a keyword, true is not. Python's soft keywords,
    // such as match, are not in the table because they remain valid names.
    return std::find(pythonKeywords.begin(), pythonKeywords.end(), name) != pythonKeywords.end();
}

// The names the output itself defines, which a rate constant of that name would overwrite.
bool isOwnName(std::string_view name, OutputLanguage language) {
    // C is not among these, because only the output that takes concentrations uses it; the
    // concentration checks add it themselves.
    if (name == "K" || name == "E" || name == "D" || name == "F")
        return true;
    return language == OutputLanguage::Sympy && (name == "sympy" || name.starts_with('_'));
}

// Expects a name that has already been refused. The last return is reached by elimination, so an
// acceptable name would wrongly be told that it clashes with K, E, D and F.
std::string pythonReason(std::string_view name, OutputLanguage language) {
    if (name.empty())
        return "the name is empty";
    if (std::optional<std::string> character = nonIdentifierCharacterReason(name))
        return *std::move(character);
    // Characters that no identifier holds were ruled out just above, so a first character that is
    // neither letter nor underscore is a digit. The empty name had to go first, since front()
    // needs a character.
    if (!isAsciiLetter(name.front()) && name.front() != '_')
        return "it begins with a digit";
    if (isPythonKeyword(name))
        return "it is a keyword";
    if (language == OutputLanguage::Sympy && (name == "sympy" || name.starts_with('_')))
        return "the module's own names are sympy and those that begin with an underscore";
    return "the script's own variables are K, E, D and F";
}

// k-1 becomes km1 and k+1 kp1; any other character that an identifier cannot hold becomes an
// underscore; a leading k makes a name begin with a letter and keeps it clear of keywords and
// of the output's own names.
std::string pythonSpelling(std::string_view name, OutputLanguage language) {
    std::string spelled = spelledWithIdentifierCharacters(name);
    // One k is enough for every case: lambda becomes klambda, K becomes kK and an empty name k. No
    // keyword begins with k, and the output's own names in K are upper case.
    if (spelled.empty() || !isAsciiLetter(spelled.front()) || isPythonKeyword(spelled) ||
        isOwnName(spelled, language))
        spelled.insert(spelled.begin(), 'k');
    return spelled;
}

// Why `name` cannot be a variable of the output that takes C beside K; nothing when it can.
std::optional<std::string> concentrationNameReason(const std::string& name, OutputLanguage language,
                                                   bool bothKinds) {
    // Tested first, because such a name may be a perfectly good identifier and would pass
    // everything below.
    if (bothKinds)
        return "it is both a rate constant and a species";
    if (language == OutputLanguage::Matlab) {
        if (!isScriptIdentifier(name)) {
            // Asked before the character test, so its reason wins when both apply.
            if (std::optional<std::string> reason = readsOtherwiseInMatlab(name))
                return reason;
            return nonIdentifierCharacterReason(name);
        }
        if (name == "K" || name == "C" || name == "E")
            return "the script's own variables are K, C and E";
        return std::nullopt;
    }
    if (!isPythonIdentifier(name))
        return pythonReason(name, language);
    // Names that are valid Python but already used by the script. The SymPy ones go through
    // pythonReason to get the same wording as elsewhere.
    if (name == "C" || isOwnName(name, language)) {
        if (language == OutputLanguage::Sympy && (name == "sympy" || name.starts_with('_')))
            return pythonReason(name, language);
        return "the script's own variables are K, C, E, D and F";
    }
    return std::nullopt;
}

// A spelling of `name` that the output takes, before it is kept clear of the file's others.
std::string concentrationSpelling(const std::string& name, OutputLanguage language) {
    std::string spelled = spelledWithIdentifierCharacters(name);
    // Tested on the respelled name, since respelling can itself produce one of the script's
    // variables.
    const bool own =
        spelled == "C" || (language == OutputLanguage::Matlab ? spelled == "K" || spelled == "E"
                                                              : isOwnName(spelled, language));
    const bool keyword = language == OutputLanguage::Matlab ? !isScriptIdentifier(spelled)
                                                            : isPythonKeyword(spelled);
    if (spelled.empty() || !isAsciiLetter(spelled.front()) || keyword || own)
        spelled.insert(spelled.begin(), 'k');
    // The cut comes before freshSuggestion adds its suffix, so the final name can be longer: 60
    // characters and _2 make 62.
    if (language == OutputLanguage::Matlab && spelled.size() > 60)
        spelled.resize(60);
    return spelled;
}

} // namespace

// The LaTeX case leaves the switch for the last return, so every path returns a value. The views
// point to string literals and stay valid for the whole run.
std::string_view clientName(OutputLanguage language) {
    switch (language) {
    case OutputLanguage::Matlab:
        return "MATLAB and Octave";
    case OutputLanguage::Python:
        return "Python";
    case OutputLanguage::Sympy:
        return "SymPy";
    case OutputLanguage::Latex:
        break;
    }
    return "LaTeX";
}

// Checks the language's rules only; the names that the script itself uses are tested separately
// with isOwnName.
bool isPythonIdentifier(std::string_view name) {
    return !name.empty() && (isAsciiLetter(name.front()) || name.front() == '_') &&
           std::all_of(name.begin(), name.end(), isIdentifierCharacter) && !isPythonKeyword(name);
}

namespace {

// `base`, or `base` with _2, _3 ... appended, clear of the file's other names and of earlier
// suggestions, all in `taken`, which then holds it too.
std::string freshSuggestion(const std::string& base, std::set<std::string, std::less<>>& taken) {
    // The number is always put on the base, not on the previous attempt: with km1 and km1_2 taken,
    // the result is km1_3, not km1_2_3.
    std::string suggestion = base;
    for (int copy = 2; taken.count(suggestion) != 0; ++copy)
        suggestion = base + "_" + std::to_string(copy);
    // Recorded at once, so that a later name with the same spelling gets another number.
    taken.insert(suggestion);
    return suggestion;
}

} // namespace

std::vector<ScriptNameProblem> nameProblems(const TransitionList& transitions,
                                            OutputLanguage language) {
    if (language == OutputLanguage::Matlab)
        return scriptNameProblems(transitions);
    std::vector<ScriptNameProblem> problems;
    if (language == OutputLanguage::Latex)
        return problems;

    // Filled from all transitions before the loop below, so that a suggestion also avoids names
    // further down the list.
    std::set<std::string, std::less<>> taken;
    for (const Transition& transition : transitions)
        taken.emplace(untilNul(transition.rateName));
    std::set<std::string_view> reported;
    for (const Transition& transition : transitions) {
        const std::string_view name = untilNul(transition.rateName);
        // One rate constant may stand on several transitions; the failed insertion skips its
        // repeats. Good names leave at the first test and are never recorded.
        if ((isPythonIdentifier(name) && !isOwnName(name, language)) ||
            !reported.insert(name).second)
            continue;
        problems.push_back({std::string(name), pythonReason(name, language),
                            freshSuggestion(pythonSpelling(name, language), taken)});
    }
    return problems;
}

std::vector<ScriptNameProblem> nameProblems(const RateVariables& rates, OutputLanguage language) {
    std::vector<ScriptNameProblem> problems;
    if (language == OutputLanguage::Latex)
        return problems;
    const std::set<std::string, std::less<>> constants(rates.constants.begin(),
                                                       rates.constants.end());
    const std::set<std::string, std::less<>> species(rates.species.begin(), rates.species.end());
    // Constants and species go into one set, because a script holds both as variables side by
    // side.
    std::set<std::string, std::less<>> taken = constants;
    taken.insert(species.begin(), species.end());
    std::set<std::string, std::less<>> reported;
    auto check = [&](const std::string& name) {
        const bool bothKinds = constants.contains(name) && species.contains(name);
        const std::optional<std::string> reason =
            concentrationNameReason(name, language, bothKinds);
        // The reason is tested first, so only refused names are recorded. A name of both kinds
        // comes up in both loops below but is reported once.
        if (!reason || !reported.insert(name).second)
            return;
        // For a name A that is both a constant and a species the spelling is still A. It is
        // already taken, so the suggestion becomes A_2.
        problems.push_back(
            {name, *reason, freshSuggestion(concentrationSpelling(name, language), taken)});
    };
    for (const std::string& name : rates.constants)
        check(name);
    for (const std::string& name : rates.species)
        check(name);
    return problems;
}

} // namespace lorimel
