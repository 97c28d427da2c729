/*
 * Checks a rate law numerically: the text is run for random inputs, and its v is compared with the
 * net flux worked out independently from the transitions' rate matrix. verifyRateLaw draws the
 * inputs, adjusts them when fast lines are held at equilibrium, runs the text once for all sets
 * and then solves the steady state set by set. Both sides read the same K and C, so the inputs
 * must be final before the text runs. Where no comparison is possible the report returns early
 * with its outcome, and rateLawVerificationText words the result.
 */
#include "rate_law_verification.h"

#include "rate_law_evaluator.h"
#include "report_number_internal.h"
#include "steady_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace lorimel {

namespace {

// Must not exceed RateLawEvaluator::maxSets, which is 8, or the evaluator's constructor throws
// std::invalid_argument.
constexpr std::size_t setCount = 5;
// A fixed seed repeats the same draws on each run, so a mismatch can be reproduced. Another
// standard library may draw other values, since the algorithm of std::uniform_real_distribution is
// not prescribed.
constexpr std::uint64_t seed = 0x526174654c6177ULL;
// Relative to the gross flux, not to v. The report text spells this number out, so change both
// together.
constexpr long double tolerance = 1e-9L;
// The factors of the fast lines whose velocities extrapolate to their limit.
constexpr long double fastFactor = 1e6L;

// The rate of line i at these values: its name's first line gives the constant.
long double lineRate(const RateVariables& variables, const RateLawEvaluator::Inputs& set,
                     std::size_t i) {
    const RateVariables::Line& line = variables.lines[i];
    // Lines that share a constant all read K at the first of them; the values drawn at the later
    // lines' places are not used here.
    long double rate = set.K[variables.firstLine[line.constant]];
    // With a constant of 2 and a species at concentration 3 to the power 2, the rate is 2 * 9 =
    // 18.
    for (const SpeciesPower& power : line.concentrations)
        rate *= std::pow(set.C[power.species], static_cast<long double>(power.power));
    return rate;
}

// Sets the reverse constants of each link that closes a cycle of fast links so that the cycle
// obeys detailed balance at these concentrations: the link's forward rate over its reverse is
// the ratio of its states' equilibrium weights, which the tree links set. Returns false where a
// constant of such a line also stands on another line, so that no one value fits.
bool balanceCycles(const EquilibriumSegments& segments, const TransitionList& transitions,
                   const RateVariables& variables, RateLawEvaluator::Inputs& set) {
    // A state's weight is the product over its groups of lines of the summed rates in each group:
    // groups with rates {2, 3} and {4} give (2 + 3) * 4 = 20. States count from 1, hence state -
    // 1, and a state without groups weighs 1.
    auto weight = [&](std::int32_t state) {
        long double product = 1;
        for (const std::vector<std::size_t>& lines : segments.weightLines[std::size_t(state - 1)]) {
            long double sum = 0;
            for (const std::size_t line : lines)
                sum += lineRate(variables, set, line);
            product *= sum;
        }
        return product;
    };
    for (const FastLink& link : segments.cycleLinks) {
        long double forward = 0;
        long double reverse = 0;
        std::vector<std::size_t> reverseConstants;
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const Transition& t = transitions[i];
            // Slow lines may join the same two states, but they take no part in the equilibrium
            // and must not enter its sums.
            if (!segments.fastLine[i])
                continue;
            if (t.fromState == link.lower && t.toState == link.upper)
                forward += lineRate(variables, set, i);
            if (t.fromState == link.upper && t.toState == link.lower) {
                reverse += lineRate(variables, set, i);
                reverseConstants.push_back(variables.lines[i].constant);
            }
        }
        // This needs a second pass because the list of reverse constants must be complete first.
        // Every other line is checked, slow ones and the link's own forward lines included, since
        // scaling a shared constant would change their rates too.
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const Transition& t = transitions[i];
            const bool reverseLine =
                segments.fastLine[i] && t.fromState == link.upper && t.toState == link.lower;
            if (!reverseLine && std::find(reverseConstants.begin(), reverseConstants.end(),
                                          variables.lines[i].constant) != reverseConstants.end())
                return false;
        }
        // Balance means forward * weight(lower) = reverse * weight(upper). With forward 6, reverse
        // 2 and weights 1 and 4, the factor is 6 / 8 = 0.75; the reverse rate becomes 1.5, and 6 *
        // 1 = 1.5 * 4. Each reverse rate is proportional to its constant, so one factor scales the
        // whole sum.
        const long double factor = forward * weight(link.lower) / (reverse * weight(link.upper));
        // Parallel reverse lines may share a constant, which would then be multiplied by the
        // factor twice. Sorting comes first because std::unique removes only adjacent duplicates.
        std::sort(reverseConstants.begin(), reverseConstants.end());
        reverseConstants.erase(std::unique(reverseConstants.begin(), reverseConstants.end()),
                               reverseConstants.end());
        for (const std::size_t constant : reverseConstants)
            set.K[variables.firstLine[constant]] *= factor;
    }
    return true;
}

} // namespace

RateLawVerificationReport verifyRateLaw(const std::function<void(ByteSink&)>& writeText,
                                        const TransitionList& transitions, std::int32_t stateCount,
                                        const RateVariables& variables,
                                        const StepSelection& selection,
                                        const EquilibriumSegments* segments) {
    RateLawVerificationReport report;
    report.sets = setCount;
    report.tolerance = tolerance;
    report.fastLimit = segments != nullptr;

    std::mt19937_64 random(seed);
    std::uniform_real_distribution<long double> exponent(-1.0L, 1.0L);
    std::vector<RateLawEvaluator::Inputs> inputs(setCount);
    for (RateLawEvaluator::Inputs& set : inputs) {
        // One value per transition, even where lines share a constant, keeps K(i) in the text
        // aligned with line i. The order of the draws, K then C within each set, is part of what
        // makes the inputs repeatable.
        for (std::size_t i = 0; i < transitions.size(); ++i)
            set.K.push_back(std::pow(10.0L, exponent(random)));
        for (std::size_t j = 0; j < variables.species.size(); ++j)
            set.C.push_back(std::pow(10.0L, exponent(random)));
    }
    if (segments) {
        for (RateLawEvaluator::Inputs& set : inputs) {
            // A dissociation step's forward constant is the number 1.
            for (std::size_t i = 0; i < transitions.size(); ++i) {
                const std::uint32_t constant = variables.lines[i].constant;
                if (segments->fastLine[i] && variables.constants[constant] == unitConstant)
                    set.K[variables.firstLine[constant]] = 1;
            }
            // Runs after the unit constants are set, because the rates and weights read them, and
            // before the text is run, because the text must see the balanced K. On failure a set
            // may be partly changed, so the check ends there.
            if (!balanceCycles(*segments, transitions, variables, set)) {
                report.outcome = RateLawVerificationOutcome::CannotEvaluate;
                report.problem = "a constant of a link that closes a cycle of fast links stands "
                                 "on other lines too, so detailed balance cannot set it alone";
                return report;
            }
        }
    }

    std::vector<long double> fromText;
    try {
        // One pass of the text serves all sets, so writeText is called once. The evaluator gets
        // its own copy of the inputs, which the steady state reads again below.
        RateLawEvaluator evaluator(inputs);
        writeText(evaluator);
        evaluator.finish();
        // Kept inside the try because a text that never assigns v raises ScriptError here.
        fromText = evaluator.values("v");
    } catch (const ScriptError& error) {
        report.outcome = RateLawVerificationOutcome::CannotEvaluate;
        report.problem = std::string("the rate law cannot be read: ") + error.what();
        return report;
    }

    const auto n = static_cast<std::size_t>(stateCount);
    // Starts as verified; the loop only ever lowers it, so a later match cannot hide an earlier
    // mismatch.
    report.outcome = RateLawVerificationOutcome::Verified;
    for (std::size_t s = 0; s < setCount; ++s) {
        const RateLawEvaluator::Inputs& set = inputs[s];
        // The net and gross flux of the selection in the steady state, the fast lines' rates
        // taken `scale` times; false where the chain has no one steady state.
        long double net = 0;
        long double gross = 0;
        auto measure = [&](long double scale) {
            // Reset on each call because the fast limit measures the same set three times.
            net = 0;
            gross = 0;
            // The matrix adds up parallel lines between two states, so each line's own rate is
            // kept apart for the selection by lines.
            std::vector<long double> rateOfLine(transitions.size());
            RateMatrix rates(n, std::vector<long double>(n, 0.0L));
            for (std::size_t i = 0; i < transitions.size(); ++i) {
                long double rate = lineRate(variables, set, i);
                // One scale for all fast lines leaves the ratios between them, and so their
                // equilibrium, unchanged.
                if (segments && segments->fastLine[i])
                    rate *= scale;
                rateOfLine[i] = rate;
                const Transition& t = transitions[i];
                // A line to or from a state outside 1..n has no cell in the matrix, and one from a
                // state to itself moves nothing.
                if (t.fromState >= 1 && t.toState >= 1 && t.fromState <= stateCount &&
                    t.toState <= stateCount && t.fromState != t.toState)
                    rates[std::size_t(t.fromState - 1)][std::size_t(t.toState - 1)] += rate;
            }
            const SteadyState steady = steadyState(rates);
            // Empty fractions mean that there is no single steady state; the number of closed
            // classes is kept for the message.
            if (steady.fractions.empty()) {
                report.closedClasses = steady.closedClasses.size();
                return false;
            }
            for (const SelectedStep& step : selection.steps) {
                // A flux is the rate out of a state times the fraction in that state. Rates 10 and
                // 4 with fractions 0.5 and 0.25 give forward 5 and reverse 1, so at weight 1 the
                // net is 4 and the gross 6.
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
                // The absolute weight keeps opposite signs from cancelling in the gross: weights 1
                // and -1 on two rates of 3 give net 0 but gross 6.
                gross += std::fabs(static_cast<long double>(selected.weight)) * rate;
            }
            return true;
        };
        bool unique = true;
        if (!segments) {
            unique = measure(1);
        } else {
            // v(F) = v + a/F + b/F^2 + O(F^-3) at F, 2F and 4F: (8 v(4F) - 6 v(2F) + v(F)) / 3.
            // The tolerance takes the gross flux at the largest factor, the largest of the three.
            long double extrapolated = 0;
            // The weights 1/3, -2 and 8/3 add up to 1, which keeps v. The a/F terms cancel as 1/3
            // - 2/2 + (8/3)/4 = 0, and the b/F^2 terms as 1/3 - 2/4 + (8/3)/16 = 0. The largest
            // factor must stay last, because gross keeps the value of the last call.
            for (const auto& [factor, times] :
                 {std::pair{1.0L, 1.0L / 3}, std::pair{2.0L, -2.0L}, std::pair{4.0L, 8.0L / 3}}) {
                // Once a call fails, the short circuit skips the remaining ones, and the sum is
                // discarded below.
                unique = unique && measure(fastFactor * factor);
                extrapolated += times * net;
            }
            net = extrapolated;
        }
        // One set without a single steady state ends the whole check, and the comparisons made so
        // far are dropped so that the report holds only this outcome.
        if (!unique) {
            report.outcome = RateLawVerificationOutcome::NotUnique;
            report.comparisons.clear();
            return report;
        }
        RateLawComparison comparison{fromText[s], net, false};
        // A gross flux of 50 allows a difference of 5e-8; with a gross of 0 the two must be equal,
        // which <= still accepts. An infinite or NaN v never matches.
        comparison.matches =
            std::isfinite(comparison.text) && std::fabs(comparison.text - net) <= tolerance * gross;
        // The loop goes on after a mismatch so that the report lists every set.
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
    // Both outcomes have comparisons to list, so they leave the switch and share the text below.
    case RateLawVerificationOutcome::Verified:
    case RateLawVerificationOutcome::Differs:
        break;
    }
    // The factors are written out here and must follow fastFactor and its multiples 1, 2 and 4 in
    // verifyRateLaw.
    const std::string compared =
        report.fastLimit ? "the limit of the net flux in the steady state of the rate matrix as "
                           "the fast lines grow (their rates taken 1e6, 2e6 and 4e6 times and "
                           "extrapolated)"
                         : "the net flux in the steady state of the rate matrix";
    std::string text = "v compared with " + compared + " for " + std::to_string(report.sets) +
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
    // The verdict is counted from the comparisons, not read from the outcome; the two agree
    // because verifyRateLaw sets Differs exactly when a comparison fails.
    if (differing == 0)
        return text + "verified\n";
    return text + "not verified: v differs from the steady state in " + std::to_string(differing) +
           " of " + std::to_string(report.comparisons.size()) + " sets\n";
}

} // namespace lorimel
