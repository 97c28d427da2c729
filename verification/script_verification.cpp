/*
 * Checks a script against its mechanism by computing the same steady state in two independent
 * ways. verifyWithinMemory first rules out rate-constant names that the evaluator or MATLAB would
 * misread, then parses the script once. For every set of random rate constants it runs the script
 * on the vector and, from the same values by name, builds the rate matrix and solves it with
 * steadyState; F and the fractions are then compared state by state. The findings gather in one
 * VerificationReport, which verificationText turns into lines for a person.
 */
#include "script_verification.h"

#include "expressions/script_names.h"
#include "model/mechanism_graph.h"
#include "model/text_bytes.h"
#include "script_evaluator.h"
#include "steady_state.h"
#include "support/quoted.h"
#include "support/script_operators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <random>

namespace lorimel {

namespace {

// NaN and infinities are spelled as MATLAB does, since printf would give nan and inf. Twelve
// digits are enough to show a relative difference of 1e-9, the default tolerance.
std::string number(long double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.12Lg", value);
    return text;
}

bool matches(long double script, long double steady, long double tolerance) {
    // An infinite F would otherwise pass at any positive tolerance, because both sides of the
    // comparison below become infinite and Inf <= Inf holds.
    if (std::isnan(script) || std::isinf(script))
        return false;
    // Relative to the larger value: at 1e-9, 0.5 may be off by about 5e-10. Two zeros match, but a
    // steady fraction of 0 needs a script value of exactly 0 for any tolerance below 1.
    return std::fabs(script - steady) <= tolerance * std::max(std::fabs(script), std::fabs(steady));
}

// Expects a name that isReadableScriptName has refused: a name that is not empty and has no
// forbidden character can then only have failed as a number.
std::string whyUnreadable(std::string_view name) {
    if (name.empty())
        return "an empty rate-constant name cannot be read back from the script";
    std::string why =
        "the rate-constant name " + quoted(name) + " cannot be read back from the script: ";
    auto syntax = std::find_if(name.begin(), name.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || isScriptOperator(c);
    });
    if (syntax == name.end())
        return why + "it reads as a number";
    if (*syntax == ' ' || *syntax == '\t' || *syntax == '\r' || *syntax == '\n')
        return why + "it holds white space";
    return why.append("it holds '").append(1, *syntax).append("', which the script uses itself");
}

// At most this many closed classes, and states of each, are listed.
constexpr std::size_t listedClasses = 6;
constexpr std::size_t listedStates = 8;

// For classes {1, 2} and {5} the text is "states 1 2; state 5". A class of ten states shows the
// first eight and then "... (10 states)", and a seventh class becomes "; and 1 more".
std::string classList(const std::vector<std::vector<std::int32_t>>& classes) {
    std::string text;
    for (std::size_t c = 0; c < classes.size() && c < listedClasses; ++c) {
        text += c > 0 ? "; " : "";
        text += classes[c].size() == 1 ? "state" : "states";
        for (std::size_t s = 0; s < classes[c].size() && s < listedStates; ++s)
            text.append(1, ' ').append(std::to_string(classes[c][s]));
        if (classes[c].size() > listedStates)
            text.append(" ... (").append(std::to_string(classes[c].size())).append(" states)");
    }
    if (classes.size() > listedClasses)
        text.append("; and ")
            .append(std::to_string(classes.size() - listedClasses))
            .append(" more");
    return text;
}

VerificationReport verifyWithinMemory(std::string_view script, const TransitionList& transitions,
                                      std::int32_t stateCount,
                                      const VerificationSettings& settings) {
    VerificationReport report;
    report.rateSets = settings.rateSets;
    report.tolerance = settings.tolerance;
    const MechanismGraph graph(transitions, stateCount);
    for (const GraphDirection* step : graph.oneWayDirections())
        report.oneWaySteps.push_back(std::to_string(step->step.from) + " -> " +
                                     std::to_string(step->step.to) + " " + step->factor);
    auto cannot = [&](std::string problem) {
        report.outcome = VerificationOutcome::CannotEvaluate;
        report.problem = std::move(problem);
        report.states.clear();
        return report;
    };
    if (stateCount < 1)
        return cannot("the mechanism has no states");

    std::map<std::string, long double, std::less<>> valueOfName;
    for (const Transition& transition : transitions) {
        const std::string_view name = untilNul(transition.rateName);
        if (!isReadableScriptName(name))
            return cannot(whyUnreadable(name));
        // Every name gets its entry here, so the lookup in the loop over the sets finds one for
        // each transition; emplace leaves a repeated name's entry alone.
        valueOfName.emplace(name, 0.0L);
    }
    // The evaluator reads more than MATLAB runs: a keyword, a name too long or one that does
    // not begin with a letter would pass here and fail there.
    for (const Transition& transition : transitions)
        if (const std::optional<std::string> why = readsOtherwiseInMatlab(transition.rateName))
            return cannot("MATLAB cannot run the script: the rate-constant name " +
                          quoted(transition.rateName) + ": " + *why);

    std::optional<ScriptProgram> program;
    try {
        program.emplace(script);
    } catch (const ScriptError& error) {
        return cannot(std::string("the script cannot be read: ") + error.what());
    }

    const auto n = static_cast<std::size_t>(stateCount);
    std::mt19937_64 random(settings.seed);
    // Spread over two decades, so that a factor taken from the wrong step shows.
    std::uniform_real_distribution<long double> exponent(-1.0L, 1.0L);
    report.states.assign(n, StateComparison{});
    report.numeratorsAllZero = true;
    for (std::size_t set = 1; set <= settings.rateSets; ++set) {
        // One value per line; a name that stands on several lines is the rate constant of
        // its last one, as the script's last assignment to it says.
        std::vector<long double> rates;
        rates.reserve(transitions.size());
        for (const Transition& transition : transitions) {
            // An exponent of -1 gives 0.1, 0 gives 1 and values near 1 approach 10. All rates are
            // positive, so each set has the same arcs and therefore the same closed classes.
            rates.push_back(std::pow(10.0L, exponent(random)));
            valueOfName.find(untilNul(transition.rateName))->second = rates.back();
        }

        std::map<std::string, std::vector<long double>> results;
        try {
            results = program->run(rates);
        } catch (const ScriptError& error) {
            return cannot(std::string("the script fails: ") + error.what());
        }
        // operator[] makes an empty vector for an output the script does not have, which the size
        // check then reports. Adding entries to a std::map leaves the earlier references valid.
        const std::vector<long double>& e = results["E"];
        const std::vector<long double>& f = results["F"];
        const std::vector<long double>& d = results["D"];
        if (e.size() < n || f.size() < n || d.size() != 1)
            return cannot("the script does not give E, F (one value per state, " +
                          std::to_string(n) + ") and D (one value)");
        for (std::size_t state = 0; state < n; ++state)
            report.numeratorsAllZero = report.numeratorsAllZero && e[state] == 0;

        const SteadyState steady = steadyState(rateMatrix(graph, transitions, valueOfName));
        // With at least one state there is at least one closed class, so this means several.
        // steadyState then leaves fractions empty, and the comparison below must be skipped.
        if (steady.closedClasses.size() != 1) {
            report.closedClasses = steady.closedClasses;
            continue;
        }
        // The counter goes up for each set with D = 0, and its old value of 0 marks the first:
        // zeros in sets 2 and 4 give zeroDenominatorSet 2 and zeroDenominatorSets 2.
        if (d.front() == 0 && report.zeroDenominatorSets++ == 0)
            report.zeroDenominatorSet = set;
        for (std::size_t state = 0; state < n; ++state) {
            StateComparison& comparison = report.states[state];
            // Once a state has differed, later sets are skipped for it, so the report keeps the
            // first mismatch and the two values of that set.
            if (!comparison.matches ||
                matches(f[state], steady.fractions[state], settings.tolerance))
                continue;
            comparison = {false, set, f[state], steady.fractions[state]};
        }
    }

    // No state was compared in this case, and the untouched entries would read as matches, so they
    // are removed.
    if (!report.closedClasses.empty()) {
        report.outcome = VerificationOutcome::NotUnique;
        report.states.clear();
        return report;
    }
    bool allMatch = true;
    for (const StateComparison& comparison : report.states)
        allMatch = allMatch && comparison.matches;
    report.outcome = allMatch ? VerificationOutcome::Verified : VerificationOutcome::Differs;
    return report;
}

} // namespace

VerificationReport verifyScript(std::string_view script, const TransitionList& transitions,
                                std::int32_t stateCount, const VerificationSettings& settings) {
    // std::bad_alloc passes through, because the handlers in verifyWithinMemory catch ScriptError
    // alone.
    return verifyWithinMemory(script, transitions, stateCount, settings);
}

std::string verificationText(const VerificationReport& report, bool directed) {
    std::string text;
    // CannotEvaluate and NotUnique return from inside the switch, as they have no states to list;
    // the other two outcomes share the text below it.
    switch (report.outcome) {
    case VerificationOutcome::CannotEvaluate:
        return "not verified: " + report.problem + "\n";
    case VerificationOutcome::NotUnique: {
        text = "The steady state is not unique: the mechanism has " +
               std::to_string(report.closedClasses.size()) +
               " closed classes of states, each with a steady state of its own (" +
               classList(report.closedClasses) + ").\n";
        text += report.numeratorsAllZero
                    ? "The script's numerators are all 0, as the tree theorem gives for such a "
                      "mechanism, so its F is 0/0.\n"
                    : "Yet the script's numerators are not all 0.\n";
        return text + "not verified: there is no unique steady state to compare F with\n";
    }
    case VerificationOutcome::Verified:
    case VerificationOutcome::Differs:
        break;
    }

    text = "F compared with the steady state of the rate matrix for " +
           std::to_string(report.rateSets) +
           " sets of random rate constants (long double, relative tolerance " +
           number(report.tolerance) + "):\n";
    if (report.zeroDenominatorSets == report.rateSets)
        text += "D is 0 for every set: every numerator is 0, so the script's F is 0/0.\n";
    else if (report.zeroDenominatorSets != 0)
        text += "D is 0 for set " + std::to_string(report.zeroDenominatorSet) +
                ": every numerator is 0, so the script's F is 0/0.\n";
    std::size_t differing = 0;
    for (std::size_t state = 0; state < report.states.size(); ++state) {
        const StateComparison& comparison = report.states[state];
        text += "F(" + std::to_string(state + 1) + ") ";
        if (comparison.matches) {
            text += "matches\n";
            continue;
        }
        ++differing;
        text += "differs: " + number(comparison.script) + " in the script, " +
                number(comparison.steady) + " in the steady state (set " +
                std::to_string(comparison.rateSet) + ")\n";
    }
    if (report.outcome == VerificationOutcome::Verified)
        return text + "verified\n";
    text += "not verified: F differs from the steady state in " + std::to_string(differing) +
            " of " + std::to_string(report.states.size()) + " states\n";
    // Verified has returned above, so this hint can only follow a mismatch; `directed` suppresses
    // it because the advice would already have been taken.
    if (!directed && !report.oneWaySteps.empty()) {
        text += "The mechanism has steps listed one way only (";
        for (std::size_t k = 0; k < report.oneWaySteps.size(); ++k)
            text += (k > 0 ? ", " : "") + report.oneWaySteps[k];
        text += "), for which the default script is incomplete; lorimel-cli --directed derives "
                "the complete script, and --directed --verify checks it.\n";
    }
    return text;
}

} // namespace lorimel
