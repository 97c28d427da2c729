#include "script_name_warning.h"

#include "expressions/script_names.h"
#include "support/quoted.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace lorimel::cli {

namespace {

// Names longer than this are cut short in the warning, so that it stays a few lines.
constexpr std::size_t longestShownName = 80;

// A name as the warning shows it. A terminal acts on control bytes (ESC starts a command): they
// are shown as \xHH. A long name shows its first bytes and its length.
std::string shownName(const std::string& text) {
    const std::size_t kept = text.size() > longestShownName ? 64 : text.size();
    std::string shown;
    shown.reserve(kept + 24);
    for (const char c : std::string_view(text).substr(0, kept)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    if (kept < text.size())
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

// The warning's list of names, with its first line; empty without problems.
std::string problemList(const std::vector<ScriptNameProblem>& problems, OutputLanguage language,
                        std::string_view what) {
    if (problems.empty())
        return {};
    std::string text = "lorimel-cli: warning: " + std::string(clientName(language)) +
                       " cannot run this script because of these " + std::string(what) +
                       " (the script spells them as the file does):\n";
    const std::size_t shown = std::min(problems.size(), listedScriptNameProblems);
    for (std::size_t k = 0; k < shown; ++k)
        text += "  " + lorimel::quoted(shownName(problems[k].name)) + ": " + problems[k].reason +
                "; try " + shownName(problems[k].suggestion) + "\n";
    if (problems.size() > shown)
        text += "  and " + std::to_string(problems.size() - shown) + " more\n";
    return text;
}

void put(const std::string& text, std::FILE* err) {
    if (text.empty())
        return;
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

} // namespace

void warnAboutScriptNames(const TransitionList& transitions, std::FILE* err) {
    warnAboutScriptNames(transitions, OutputLanguage::Matlab, err);
}

void warnAboutScriptNames(const TransitionList& transitions, OutputLanguage language,
                          std::FILE* err) {
    std::vector<ScriptNameProblem> problems = nameProblems(transitions, language);
    // A rate field that carries concentrations gets no spelling: k1_A would drop them.
    std::optional<std::string> concentrations;
    std::erase_if(problems, [&](const ScriptNameProblem& problem) {
        if (!carriesConcentrations(problem.name))
            return false;
        if (!concentrations)
            concentrations = problem.name;
        return true;
    });
    std::string text = problemList(problems, language, "rate-constant names");
    if (concentrations)
        text += "lorimel-cli: warning: " +
                concentrationsNote(shownName(*concentrations), clientName(language)) + "\n";
    put(text, err);
}

void warnAboutFormNames(const TransitionList& transitions, const FormNames& names,
                        OutputLanguage language, std::FILE* err) {
    if (!names.rates) {
        warnAboutScriptNames(transitions, language, err);
        return;
    }
    put(problemList(nameProblems(*names.rates, language), language,
                    "rate-constant and species names"),
        err);
}

} // namespace lorimel::cli
