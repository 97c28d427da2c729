/*
 * Derives the rate law of the requested step, computes its kinetic parameters and delivers them as
 * a numerical check, a text, code in one language, or two MATLAB files in a folder. The order of
 * the tests sets which request wins: a law with no forward term is refused first, then --verify
 * goes before any form, and the text before code. Except for the MATLAB folder, each result is a
 * complete string before writePrintedOutput sends it to `out` or the -o file.
 */
#include "mode_commands.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "derived_rate_law.h"
#include "expressions/printers/kinetic_parameters_code.h"
#include "expressions/printers/kinetic_parameters_text.h"
#include "model/rate_field.h"
#include "plain_file_sink.h"
#include "printed_output.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"
#include "save_to_output_file.h"
#include "verification/kinetic_parameters_verification.h"

#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

namespace lorimel::cli {

namespace {

// Returned when the request itself has to change: a velocity without a forward term, or an -o path
// that is no folder for the two MATLAB files.
constexpr int exitUsage = 2;

// The MATLAB functions, each in its own file in `folder`, named as the function.
int saveMatlabFunctions(const std::string& folder, const MatlabKineticParameters& functions,
                        std::FILE* err) {
    // The pairs hold pointers into `functions`, so neither text is copied.
    for (const auto& [name, function] : {std::pair{"KineticParameters.m", &functions.parameters},
                                         std::pair{"ClelandRateLaw.m", &functions.cleland}}) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        // clang 14 does not yet let a lambda capture a structured binding.
        const std::string& text = *function;
        // Each file has its own save and commit, so the two are not replaced as one unit: if
        // ClelandRateLaw.m fails, KineticParameters.m has already been replaced.
        const int saved = saveToOutputFile(path, err, [&] {
            PlainFileSink file(path);
            file.write(text);
            file.commit();
            return exitSuccess;
        });
        if (saved != exitSuccess)
            return saved;
    }
    return exitSuccess;
}

} // namespace

// The caller must have set options.parametersStep, which is read here without a test.
int parametersCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                      std::FILE* err) {
    const std::string step = options.parametersStep->toLocal8Bit().toStdString();
    DerivedRateLaw derived;
    // Nothing below tests `law` before using it, so a success status has to mean that derived.law
    // holds a value.
    if (const int status =
            deriveRateLaw(mechanism, step, "--parameters", derived, err, fastLinksOf(options));
        status != exitSuccess)
        return status;
    const std::optional<RateLaw>& law = derived.law;
    const TransitionList& transitions = mechanism.workspace.transitionList;

    try {
        const KineticParameters parameters = kineticParameters(*law);
        if (parameters.outcome == ParametersOutcome::NoForwardTerm) {
            report(err, "lorimel-cli: --parameters: the velocity of " + step +
                            " has no forward term, so it has no V1: every term of its "
                            "numerator is negative and it never runs forward; ask for the "
                            "velocity the other way (a product's, or the step TO:FROM)\n");
            return exitUsage;
        }
        if (options.verify) {
            const ParameterVerificationReport checked =
                verifyKineticParameters(*law, parameters, transitions.size());
            const std::string text = parameterVerificationText(checked);
            // A failed write returns its own status ahead of the check's result, so a report that
            // never reached its target cannot end in exitSuccess.
            if (const int written = writePrintedOutput(options, out, err,
                                                       [&](ByteSink& sink) { sink.write(text); });
                written != exitSuccess)
                return written;
            return checked.verified() ? exitSuccess : exitFailure;
        }
        // This has to stay ahead of the test for an empty `cleland`: the text is still given for
        // such a velocity, and the message below sends the user to it.
        if (!options.parametersCode) {
            const std::string text = kineticParametersText(*law, parameters);
            return writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(text); });
        }
        if (parameters.cleland.empty()) {
            report(err, "lorimel-cli: --parameters: Cleland's form of the velocity of " + step +
                            " is not defined, so there is no code for it; --parameters " + step +
                            " without --format says why\n");
            return exitFailure;
        }
        const OutputLanguage language = options.form.language;
        // Only MATLAB with -o takes this branch. MATLAB on standard output goes on to
        // kineticParametersCode like the other languages.
        if (language == OutputLanguage::Matlab && options.outputPath) {
            const std::string folder = argumentBytes(*options.outputPath);
            // The folder must already exist: a path that names nothing, or a plain file, is
            // refused and no folder is created.
            if (!std::filesystem::is_directory(folder)) {
                report(err, "lorimel-cli: --parameters --format matlab writes two functions, "
                            "KineticParameters.m and ClelandRateLaw.m: give -o a folder to "
                            "hold them\n");
                return exitUsage;
            }
            return saveMatlabFunctions(folder, matlabKineticParameters(*law, parameters), err);
        }
        const std::string code =
            kineticParametersCode(*law, parameters, language, options.form.wholeDocument);
        return writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(code); });
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
}

} // namespace lorimel::cli
