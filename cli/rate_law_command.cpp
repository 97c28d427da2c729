/*
 * Derives the rate law of one step, then either checks it numerically or writes it as SBML or in
 * the chosen language. --verify is tested first, then the sbml form, and only then is the language
 * looked at. What can refuse the request runs before the first byte is written, so a refusal
 * leaves `out` and the -o file untouched. The language forms are written straight into the sink,
 * while the report and the SBML document are built as strings first.
 */
#include "mode_commands.h"

#include "derive_command.h"
#include "derived_rate_law.h"
#include "detailed_balance.h"
#include "expressions/printers/matlab_rate_law_printer.h"
#include "expressions/printers/rate_law_printer.h"
#include "model/rate_field.h"
#include "printed_output.h"
#include "rate_law/rate_law.h"
#include "verification/rate_law_verification.h"

#include <new>
#include <optional>
#include <stdexcept>

namespace lorimel::cli {

int rateLawCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                   std::FILE* err) {
    const Workspace& workspace = mechanism.workspace;
    const TransitionList& transitions = workspace.transitionList;
    const auto stateCount = static_cast<std::int32_t>(workspace.kineticMatrix.size());

    DerivedRateLaw derived;
    // The returned status is passed on unchanged. After success `law` is dereferenced without a
    // test, so derived.law must be set by then.
    if (const int status =
            deriveRateLaw(mechanism, options.rateLawStep->toLocal8Bit().toStdString(), "--rate-law",
                          derived, err, fastLinksOf(options));
        status != exitSuccess)
        return status;
    const RateVariables& variables = derived.variables;
    const StepSelection& selection = derived.selection;
    std::optional<RateLaw>& law = derived.law;
    const NamedMechanism named{mechanism.stateNames, mechanism.steps, transitions};

    if (options.verify) {
        RateLawVerificationReport checked;
        try {
            // The check is handed the MATLAB writer whatever language the options name. `segments`
            // is optional: a null pointer tells the check that the derivation gave none.
            checked = verifyRateLaw(
                [&](ByteSink& sink) { writeMatlabRateLaw(*law, transitions, sink, named); },
                transitions, stateCount, variables, selection,
                derived.segments ? &*derived.segments : nullptr);
        } catch (const std::bad_alloc& error) {
            return notEnoughMemory(mechanism, error, err);
        }
        const std::string text = rateLawVerificationText(checked);
        // The report is written whether or not the law passed, and the outcome then sets the exit
        // status. A write failure takes precedence over both.
        if (const int written =
                writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(text); });
            written != exitSuccess)
            return written;
        return checked.outcome == RateLawVerificationOutcome::Verified ? exitSuccess : exitFailure;
    }

    if (options.form.sbml) {
        SbmlValues values;
        // readSbmlValues has already reported the problem on `err`, so only the status is left to
        // return.
        if (!readSbmlValues(options, values, err))
            return exitFailure;
        try {
            const std::string document = writeRateLawSbml(*law, transitions, values);
            return writePrintedOutput(options, out, err,
                                      [&](ByteSink& sink) { sink.write(document); });
        } catch (const std::bad_alloc& error) {
            return notEnoughMemory(mechanism, error, err);
        }
    }

    const OutputLanguage language = options.form.language;
    // Counted before writing starts, so an oversized law never yields part of a page. A law of
    // exactly mostLatexTerms terms is still accepted.
    if (language == OutputLanguage::Latex && latexTermCount(*law) > mostLatexTerms) {
        report(err, "lorimel-cli: the LaTeX form holds at most " + std::to_string(mostLatexTerms) +
                        " terms, since no page holds a longer sum, and this rate law has " +
                        std::to_string(latexTermCount(*law)) +
                        "; --format python or sympy writes it for further work\n");
        return exitFailure;
    }
    std::optional<BalanceLines> balance;
    // Has to come before writePrintedOutput: a failure here must return while nothing has been
    // printed.
    if (const int status = balanceLines(options, mechanism, BalancedOutput::RateLaw, balance, err);
        status != exitSuccess)
        return status;
    // On standard output or, with -o, in a file of the same bytes.
    try {
        // The try encloses the writing as well, because the law is turned into text inside the
        // callback and writePrintedOutput lets bad_alloc through. With -o, the commit is then
        // never reached.
        return writePrintedOutput(options, out, err, [&](ByteSink& printed) {
            writeWithBalance(balance, printed, [&](ByteSink& sink) {
                if (language == OutputLanguage::Matlab)
                    writeMatlabRateLaw(*law, transitions, sink, named);
                else
                    writeRateLaw(*law, language, options.form.wholeDocument, sink, named);
            });
        });
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
}

} // namespace lorimel::cli
