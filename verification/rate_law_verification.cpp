#include "rate_law_verification.h"

#include "rate_law_evaluator.h"
#include "report_number_internal.h"
#include "steady_state.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace lorimel {

namespace {

constexpr std::size_t setCount = 5;
constexpr std::uint64_t seed = 0x526174654c6177ULL;
constexpr long double tolerance = 1e-9L;

} // namespace

RateLawVerificationReport verifyRateLaw(const std::function<void(ByteSink&)>& writeText,
                                        const TransitionList& transitions, std::int32_t stateCount,
                                        const RateVariables& variables,
                                        const StepSelection& selection) {
    RateLawVerificationReport report;
    report.sets = setCount;
    report.tolerance = tolerance;

    std::mt19937_64 random(seed);
    std::uniform_real_distribution<long double> exponent(-1.0L, 1.0L);
    std::vector<RateLawEvaluator::Inputs> inputs(setCount);
    for (RateLawEvaluator::Inputs& set : inputs) {
        for (std::size_t i = 0; i < transitions.size(); ++i)
            set.K.push_back(std::pow(10.0L, exponent(random)));
        for (std::size_t j = 0; j < variables.species.size(); ++j)
            set.C.push_back(std::pow(10.0L, exponent(random)));
    }

    std::vector<long double> fromText;
    try {
        RateLawEvaluator evaluator(inputs);
        writeText(evaluator);
        evaluator.finish();
        fromText = evaluator.values("v");
    } catch (const ScriptError& error) {
        report.outcome = RateLawVerificationOutcome::CannotEvaluate;
        report.problem = std::string("the rate law cannot be read: ") + error.what();
        return report;
    }

    const auto n = static_cast<std::size_t>(stateCount);
    report.outcome = RateLawVerificationOutcome::Verified;
    for (std::size_t s = 0; s < setCount; ++s) {
        const RateLawEvaluator::Inputs& set = inputs[s];
        // The rate of every line: its name's first line gives the constant.
        std::vector<long double> rateOfLine(transitions.size());
        RateMatrix rates(n, std::vector<long double>(n, 0.0L));
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const RateVariables::Line& line = variables.lines[i];
            long double rate = set.K[variables.firstLine[line.constant]];
            for (const SpeciesPower& power : line.concentrations)
                rate *= std::pow(set.C[power.species], static_cast<long double>(power.power));
            rateOfLine[i] = rate;
            const Transition& t = transitions[i];
            if (t.fromState >= 1 && t.toState >= 1 && t.fromState <= stateCount &&
                t.toState <= stateCount && t.fromState != t.toState)
                rates[std::size_t(t.fromState - 1)][std::size_t(t.toState - 1)] += rate;
        }
        const SteadyState steady = steadyState(rates);
        if (steady.fractions.empty()) {
            report.outcome = RateLawVerificationOutcome::NotUnique;
            report.closedClasses = steady.closedClasses.size();
            report.comparisons.clear();
            return report;
        }
        long double net = 0;
        long double gross = 0;
        for (const SelectedStep& step : selection.steps) {
            const long double forward =
                rates[std::size_t(step.from - 1)][std::size_t(step.to - 1)] *
                steady.fractions[std::size_t(step.from - 1)];
            const long double reverse =
                rates[std::size_t(step.to - 1)][std::size_t(step.from - 1)] *
                steady.fractions[std::size_t(step.to - 1)];
            net += static_cast<long double>(step.weight) * (forward - reverse);
            gross += static_cast<long double>(step.weight) * (forward + reverse);
        }
        for (const SelectedLine& selected : selection.lines) {
            // A line's rate from its from-state; one that leaves the states 1..n has none.
            const Transition& t = transitions[selected.line];
            const std::int32_t from = t.fromState;
            if (from < 1 || from > stateCount || t.toState < 1 || t.toState > stateCount)
                continue;
            const long double rate =
                rateOfLine[selected.line] * steady.fractions[std::size_t(from - 1)];
            net += static_cast<long double>(selected.weight) * rate;
            gross += std::fabs(static_cast<long double>(selected.weight)) * rate;
        }
        RateLawComparison comparison{fromText[s], net, false};
        comparison.matches =
            std::isfinite(comparison.text) && std::fabs(comparison.text - net) <= tolerance * gross;
        if (!comparison.matches)
            report.outcome = RateLawVerificationOutcome::Differs;
        report.comparisons.push_back(comparison);
    }
    return report;
}

std::string rateLawVerificationText(const RateLawVerificationReport& report) {
    switch (report.outcome) {
    case RateLawVerificationOutcome::CannotEvaluate:
        return "not verified: " + report.problem + "\n";
    case RateLawVerificationOutcome::NotUnique:
        return "not verified: the mechanism has " + std::to_string(report.closedClasses) +
               " closed classes of states, so it has no one steady state to compare with\n";
    case RateLawVerificationOutcome::Verified:
    case RateLawVerificationOutcome::Differs:
        break;
    }
    std::string text = "v compared with the net flux in the steady state of the rate matrix for " +
                       std::to_string(report.sets) +
                       " sets of random rate constants and concentrations (long double, "
                       "tolerance 1e-09 of the gross flux):\n";
    std::size_t differing = 0;
    for (std::size_t s = 0; s < report.comparisons.size(); ++s) {
        const RateLawComparison& c = report.comparisons[s];
        text += "set " + std::to_string(s + 1) + ": v = " + reportNumber(c.text) +
                " in the rate law, " + reportNumber(c.steady) +
                " in the steady state: " + (c.matches ? "matches" : "differs") + "\n";
        differing += c.matches ? 0 : 1;
    }
    if (differing == 0)
        return text + "verified\n";
    return text + "not verified: v differs from the steady state in " + std::to_string(differing) +
           " of " + std::to_string(report.comparisons.size()) + " sets\n";
}

} // namespace lorimel
