#include "mode_commands.h"

#include "derive_command.h"
#include "expressions/printers/kinetic_parameters_text.h"
#include "model/rate_field.h"
#include "printed_output.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <new>
#include <optional>
#include <stdexcept>

namespace lorimel::cli {

namespace {

constexpr int exitUsage = 2;

} // namespace

int parametersCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                      std::FILE* err) {
    const Workspace& workspace = mechanism.workspace;
    const TransitionList& transitions = workspace.transitionList;
    const auto stateCount = static_cast<std::int32_t>(workspace.kineticMatrix.size());

    RateVariables variables;
    try {
        variables = readRateVariables(transitions);
    } catch (const InvalidRateField& fault) {
        report(err, "Invalid Input File\n" + mechanism.name + ":" +
                        std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
        return exitFailure;
    }
    const std::string step = options.parametersStep->toLocal8Bit().toStdString();
    StepSelection selection;
    try {
        selection =
            selectSteps(step, workspace.mechanismGraph, transitions, variables, mechanism.steps);
    } catch (const StepSelectionError& error) {
        report(err, std::string("lorimel-cli: --parameters: ") + error.what() + "\n");
        return exitUsage;
    }

    std::optional<RateLaw> law;
    try {
        law.emplace(transitions, stateCount, variables, selection);
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    } catch (const std::length_error& error) {
        report(err, "Invalid Input File\n" + mechanism.name + ": " + error.what() + "\n");
        return exitFailure;
    }

    try {
        const KineticParameters parameters = kineticParameters(*law);
        if (parameters.outcome == ParametersOutcome::NoForwardTerm) {
            report(err, "lorimel-cli: --parameters: the velocity of " + step +
                            " has no forward term, so it has no V1: every term of its "
                            "numerator is negative and it never runs forward; ask for the "
                            "velocity the other way (a product's, or the step TO:FROM)\n");
            return exitUsage;
        }
        const std::string text = kineticParametersText(*law, parameters);
        return writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(text); });
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
}

} // namespace lorimel::cli
