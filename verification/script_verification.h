#pragma once

#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

struct VerificationSettings {
    std::size_t rateSets = 5;
    std::uint64_t seed = 0x4c6f72696d656cULL;
    // F matches when it differs from the steady state by at most this part of the larger of
    // the two (long double arithmetic).
    long double tolerance = 1e-9L;
};

enum class VerificationOutcome {
    Verified,       // every F matches the steady state for every set of rate constants
    Differs,        // some F does not match
    NotUnique,      // several closed classes: there is no one steady state to compare with
    CannotEvaluate, // the script cannot be read or run
};

// How F of one state compares, over all sets of rate constants.
struct StateComparison {
    bool matches = true;
    // The first set (counted from 1) where it does not, and both values there.
    std::size_t rateSet = 0;
    long double script = 0;
    long double steady = 0;
};

struct VerificationReport {
    VerificationOutcome outcome = VerificationOutcome::Verified;
    std::size_t rateSets = 0;
    long double tolerance = 0;
    std::vector<StateComparison> states; // Verified and Differs: one per state 1..n
    // The first set (counted from 1) for which D is 0, or 0 when D never is, and for how many
    // sets it is.
    std::size_t zeroDenominatorSet = 0;
    std::size_t zeroDenominatorSets = 0;
    // NotUnique: the closed classes, and whether the script's numerators are all 0 as the tree
    // theorem gives for such a mechanism.
    std::vector<std::vector<std::int32_t>> closedClasses;
    bool numeratorsAllZero = false;
    // CannotEvaluate: what is wrong.
    std::string problem;
    // Steps listed one way only, as "from -> to name", in link order: for these the pattern
    // route is incomplete.
    std::vector<std::string> oneWaySteps;
};

// Evaluates the script text (bytes; CR LF line ends as written) for several random rate
// vectors K (one positive value per line, log-uniform between 0.1 and 10) and compares its F
// with the steady state of the mechanism's rate matrix. Each rate-constant name has the value
// of the last line that gives it, as the script's assignments do, and the rate matrix uses that
// value for every transition of the name. Raises std::bad_alloc when memory runs out, so that
// the front end says so rather than report a script that was not checked.
VerificationReport verifyScript(std::string_view script, const TransitionList& transitions,
                                std::int32_t stateCount, const VerificationSettings& settings = {});

// The report as lines for a person: one per state, then "verified" or what differs. With
// `directed` false, a mismatch for a mechanism with one-way steps points to --directed.
std::string verificationText(const VerificationReport& report, bool directed);

} // namespace lorimel
