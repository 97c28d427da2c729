/*
 * Derives the rate law of one velocity in stages that build on each other: the rate fields give
 * the variables, these help select the steps, the fast links give the segments, and the law is
 * constructed from all of them. Each stage turns its own exceptions into a message and an exit
 * status and ends the derivation there. Faults of the file or of memory give status 1, requests
 * that do not fit the mechanism give 2. Callers may read the law only after exitSuccess.
 */
#include "derived_rate_law.h"

#include "derive_command.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace lorimel::cli {

namespace {

constexpr int exitUsage = 2;

} // namespace

int readEquilibriumSegments(const OpenedMechanism& mechanism,
                            const std::optional<std::string>& fastLinks,
                            std::optional<EquilibriumSegments>& segments, std::FILE* err) {
    const TransitionList& transitions = mechanism.workspace.transitionList;
    const bool fastSteps = std::any_of(mechanism.steps.begin(), mechanism.steps.end(),
                                       [](const ReactionStep& s) { return s.fast; });
    // With no fast link from either source, `segments` is left untouched, and deriveRateLaw takes
    // a disengaged optional as the sign to build the ordinary steady-state law.
    if (!fastLinks && !fastSteps)
        return exitSuccess;
    try {
        // One flag per transition, in the order of the transition list. The option's links or all
        // zeros come first and addFastSteps then works on the same flags, so links named on the
        // command line and steps marked in the file count together.
        std::vector<char> fastLine =
            fastLinks ? readFastLinks(*fastLinks, mechanism.workspace.mechanismGraph, transitions)
                      : std::vector<char>(transitions.size(), 0);
        addFastSteps(fastLine, mechanism.steps);
        segments = findEquilibriumSegments(
            transitions, static_cast<std::int32_t>(mechanism.workspace.kineticMatrix.size()),
            fastLine);
    } catch (const RapidEquilibriumError& error) {
        report(err, std::string("lorimel-cli: --rapid-equilibrium: ") + error.what() + "\n");
        return exitUsage;
    }
    return exitSuccess;
}

int deriveRateLaw(const OpenedMechanism& mechanism, const std::string& step, const char* option,
                  DerivedRateLaw& derived, std::FILE* err,
                  const std::optional<std::string>& fastLinks) {
    const Workspace& workspace = mechanism.workspace;
    const TransitionList& transitions = workspace.transitionList;
    const auto stateCount = static_cast<std::int32_t>(workspace.kineticMatrix.size());
    try {
        derived.variables = readRateVariables(transitions);
    } catch (const InvalidRateField& fault) {
        report(err, "Invalid Input File\n" + mechanism.name + ":" +
                        std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
        return exitFailure;
    }
    try {
        // Needs the variables read above, so a malformed rate field is reported before a step that
        // does not fit.
        derived.selection = selectSteps(step, workspace.mechanismGraph, transitions,
                                        derived.variables, mechanism.steps);
    } catch (const StepSelectionError& error) {
        report(err, std::string("lorimel-cli: ") + option + ": " + error.what() + "\n");
        return exitUsage;
    }
    // readEquilibriumSegments has already said what is wrong, so its status is passed on without a
    // second message.
    if (const int status = readEquilibriumSegments(mechanism, fastLinks, derived.segments, err);
        status != exitSuccess)
        return status;
    // Where the option is not given, the fast steps are the file's own.
    const std::string fastOption = fastLinks ? "--rapid-equilibrium" : option;
    if (derived.segments) {
        // Without a slow link there is no steady-state velocity to derive. This is settled before
        // the law is constructed, and the message gives the equilibrium shares instead.
        if (derived.segments->slowLines == 0) {
            report(err, "lorimel-cli: " + fastOption +
                            ": every link is fast, so the mechanism "
                            "stays at equilibrium and has no steady-state rate law; its forms' "
                            "equilibrium shares, W the sum of the products:\n" +
                            equilibriumFractionsText(*derived.segments, transitions,
                                                     mechanism.stateNames));
            return exitUsage;
        }
    }
    // The constructor does the derivation, so it has to run inside the try. When it throws, the
    // optional is left empty.
    try {
        if (derived.segments)
            derived.law.emplace(transitions, stateCount, derived.variables, derived.selection,
                                *derived.segments);
        else
            derived.law.emplace(transitions, stateCount, derived.variables, derived.selection);
    } catch (const RapidEquilibriumError& error) {
        report(err, "lorimel-cli: " + fastOption + ": " + error.what() + "\n");
        return exitUsage;
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    } catch (const std::length_error& error) {
        // A length_error is put down to the mechanism's size and reported as a fault of the file,
        // with status 1 rather than 2.
        report(err, "Invalid Input File\n" + mechanism.name + ": " + error.what() + "\n");
        return exitFailure;
    }
    return exitSuccess;
}

std::optional<std::string> fastLinksOf(const CliOptions& options) {
    // An absent option stays distinct from a given text, because deriveRateLaw also uses the
    // difference to choose the option its messages name.
    if (!options.rapidEquilibrium)
        return std::nullopt;
    return options.rapidEquilibrium->toLocal8Bit().toStdString();
}

} // namespace lorimel::cli
