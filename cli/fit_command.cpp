/*
 * Fits the steady-state velocity of one or more mechanisms to a table of rates and prints a report
 * that compares them. The command line is first parsed into options, or into a text and exit
 * status when there is nothing to run. The command then reads the data once and, for each
 * mechanism in turn, opens it, derives its velocity, fits it and adds the result to the report.
 * The first fault ends the run with its status, and as the report is printed only after the last
 * fit, no partial report appears.
 */
#include "fit_command.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "opened_mechanism.h"

#include "fit/fit_report.h"
#include "fit/model_comparison.h"
#include "fit/rate_law_fit.h"
#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "model/rate_field.h"
#include "plots/plot_defaults.h"
#include "plots/plot_values.h"
#include "rate_law/equilibrium_segments.h"
#include "rate_law/file_rate_law.h"
#include "rate_law/rate_law.h"
#include "rate_law/step_selection.h"
#include "session/usage_error.h"
#include "support/quoted.h"

#include <QCommandLineParser>

#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace lorimel::cli {

namespace {

// For faults in what was asked, such as a bad option or a step that does not suit a mechanism;
// faults in the files return exitFailure.
constexpr int exitUsage = 2;

// Leaves the options empty, which marks a result that carries only a message and a status.
ParsedFitCommandLine usage(const QString& problem) {
    return {std::nullopt, usageErrorLine(QStringLiteral("lorimel-fit"), problem), exitUsage};
}

// The velocity of one mechanism that the fit takes, or the exit status of its fault.
struct MechanismVelocity {
    // The step as text, kept for the report because the parsed selection is moved into the rate
    // law. `law` is filled only when `status` is success, so callers must test the status before
    // they dereference it.
    std::string selection;
    std::optional<RateLaw> law;
    int status = exitSuccess;
};

// Goes from the rate fields to the step and from the step to the rate law, each stage using the
// one before. Each fault is reported here with the mechanism's name and turned into a status, so
// the caller only passes the status on.
MechanismVelocity velocityOf(const OpenedMechanism& mechanism, const FitOptions& options,
                             std::FILE* err) {
    MechanismVelocity result;
    const Workspace& workspace = mechanism.workspace;
    const TransitionList& transitions = workspace.transitionList;
    RateVariables variables;
    try {
        variables = readRateVariables(transitions);
    } catch (const InvalidRateField& fault) {
        report(err, "Invalid Input File\n" + mechanism.name + ":" +
                        std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
        result.status = exitFailure;
        return result;
    }
    // Without --step the default is worked out anew for each mechanism, so two mechanisms in one
    // run may be fitted on differently named steps. With --step the same text is read against
    // every mechanism and has to suit each of them.
    result.selection = options.step ? argumentBytes(*options.step)
                                    : defaultPlottedSelection(workspace.mechanismGraph, transitions,
                                                              variables, mechanism.steps);
    StepSelection selection;
    try {
        // Parses the default selection too, so both ways of choosing a step go through the same
        // checks.
        selection = selectSteps(result.selection, workspace.mechanismGraph, transitions, variables,
                                mechanism.steps);
    } catch (const StepSelectionError& error) {
        report(err, "lorimel-fit: --step: " + mechanism.name + ": " + error.what() + "\n");
        result.status = exitUsage;
        return result;
    }
    try {
        // `selection` is moved from here and must not be read afterwards; the text in
        // result.selection remains.
        result.law.emplace(fileRateLaw(transitions,
                                       static_cast<std::int32_t>(workspace.kineticMatrix.size()),
                                       variables, std::move(selection), mechanism.steps));
    } catch (const RapidEquilibriumError& error) {
        report(err, "lorimel-fit: " + mechanism.name + ": " + error.what() + "\n");
        result.status = exitUsage;
    } catch (const std::bad_alloc& error) {
        result.status = notEnoughMemory(mechanism, error, err);
    } catch (const std::length_error& error) {
        report(err, "Invalid Input File\n" + mechanism.name + ": " + error.what() + "\n");
        result.status = exitFailure;
    }
    return result;
}

} // namespace

// Turns the arguments, program name first as Qt expects, into options or a message. It prints
// nothing and does not exit, leaving both to the caller.
ParsedFitCommandLine parseFitCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fits the steady-state velocity of each mechanism, in its kinetic constants in "
        "Cleland's nomenclature, to a table of initial rates by weighted nonlinear least "
        "squares, and ranks the mechanisms by AICc.\n\n"
        "DATA is a CSV table with a header: a column per species, named as in the "
        "mechanisms, the rate v and optionally its standard deviation sd (the rows are then "
        "weighted by 1/sd^2); # starts a comment. Species a mechanism has and the table lacks "
        "are taken as zero."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption stepOption(
        QStringLiteral("step"),
        QStringLiteral("Fit the velocity of STEP, as lorimel-cli --rate-law reads it (FROM:TO, "
                       "several, or a species), in every mechanism; by default each "
                       "mechanism's first product."),
        QStringLiteral("STEP"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("Print the report as text (the default) or as json."),
        QStringLiteral("FORMAT"));
    parser.addOptions({helpOption, versionOption, stepOption, formatOption});
    parser.addPositionalArgument(QStringLiteral("DATA"), QStringLiteral("The initial rates."));
    parser.addPositionalArgument(QStringLiteral("MECHANISM"),
                                 QStringLiteral("Mechanism files, one or more."),
                                 QStringLiteral("MECHANISM..."));
    // parse() is used rather than process(), which would print and end the program by itself on an
    // error.
    if (!parser.parse(arguments))
        return usage(parserProblem(parser));
    // Help and version are answered before the files are counted, so --help works with no file
    // given. Both return status 0 with empty options.
    if (parser.isSet(helpOption))
        return {std::nullopt, parser.helpText(), 0};
    if (parser.isSet(versionOption))
        return {std::nullopt, QStringLiteral("lorimel-fit " LORIMEL_VERSION "\n"), 0};
    // value() gives only the last of several values, so a repeated option would silently drop the
    // earlier ones if it were not refused here.
    for (const QCommandLineOption* once : {&stepOption, &formatOption})
        if (parser.values(*once).size() > 1)
            return usage(QStringLiteral("--%1 is given more than once").arg(once->names().back()));

    // The first positional argument is the data and the rest are mechanisms: "rates.csv a b" gives
    // the data file rates.csv and the mechanisms a and b. One argument alone is therefore taken as
    // data, and the mechanism is reported missing.
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usage(QStringLiteral("no data file given"));
    if (files.size() == 1)
        return usage(QStringLiteral("no mechanism file given"));
    FitOptions options;
    options.dataPath = files.front();
    options.mechanismPaths = files.mid(1);
    if (parser.isSet(stepOption))
        options.step = parser.value(stepOption);
    if (parser.isSet(formatOption)) {
        const QString format = parser.value(formatOption);
        if (format != QStringLiteral("text") && format != QStringLiteral("json"))
            return usage(
                QStringLiteral("unknown format \"%1\" for --format: text or json").arg(format));
        options.json = format == QStringLiteral("json");
    }
    return {std::move(options), {}, 0};
}

// Returns success only once the report has been written and flushed.
int fitCommand(const FitOptions& options, std::FILE* out, std::FILE* err) {
    const std::string dataName = argumentBytes(options.dataPath);
    // Read as a mechanism file is: within its byte limit, a FIFO waited on.
    std::string bytes;
    try {
        // The callback tells the user why the program seems to hang while a FIFO has no writer.
        bytes = readMechanismFile(dataName, [&] {
            report(err, "lorimel-fit: waiting for a writer on the FIFO " +
                            lorimel::quoted(dataName) + "\n");
        });
    } catch (const std::system_error& error) {
        report(err, "lorimel-fit: cannot read the data file " + lorimel::quoted(dataName) + ": " +
                        error.code().message() + "\n");
        return exitFailure;
    } catch (const MemoryBudgetExceeded&) {
        report(err, "lorimel-fit: the data file " + lorimel::quoted(dataName) +
                        " is larger than a table of rates can be (a mechanism file's limit)\n");
        return exitFailure;
    }
    RateData data;
    try {
        data = readRateData(bytes);
    } catch (const RateDataError& error) {
        report(err, "lorimel-fit: " + dataName +
                        (error.line() == 0 ? "" : ":" + std::to_string(error.line())) + ": " +
                        error.what() + "\n");
        return exitFailure;
    }

    FitReport fitReport;
    fitReport.dataFile = dataName;
    // The report keeps a pointer, so `data` must live until the report's text has been made.
    fitReport.data = &data;
    try {
        for (const QString& path : options.mechanismPaths) {
            std::optional<OpenedMechanism> mechanism = openMechanismFile(path, err, "lorimel-fit");
            if (!mechanism)
                return exitFailure;
            if (!requireModel(*mechanism, err))
                return exitFailure;
            MechanismVelocity velocity = velocityOf(*mechanism, options, err);
            if (velocity.status != exitSuccess)
                return velocity.status;
            // This inner handler is inside the loop so that the message can name the mechanism
            // whose fit failed. Running out of memory is left to the outer handler, which names
            // none.
            try {
                FitModel model(*velocity.law, data.species);
                RateLawFit fit = fitRateLaw(model, data);
                // Model and fit are moved into the report, so neither local may be used after this
                // line.
                fitReport.mechanisms.push_back(
                    {mechanism->name, velocity.selection, std::move(model), std::move(fit)});
            } catch (const std::invalid_argument& error) { // PlotError, FitError
                report(err, "lorimel-fit: " + mechanism->name + ": " + error.what() + "\n");
                return exitFailure;
            }
        }
    } catch (const std::bad_alloc&) {
        report(err, "Not Enough Memory\n");
        return exitFailure;
    }

    std::vector<ComparedFit> compared;
    // Pointers into fitReport.mechanisms are taken only now that the vector has stopped growing;
    // taken inside the loop above, they would dangle as soon as a push_back reallocated it.
    for (const MechanismFit& mechanism : fitReport.mechanisms)
        compared.push_back({&mechanism.model, &mechanism.fit});
    fitReport.comparison = compareFits(compared);
    const std::string text = options.json ? fitReportJson(fitReport) : fitReportText(fitReport);
    // fwrite may only fill the stream's buffer, so the flush is what brings out an error such as a
    // full disk while the exit status can still show it.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        report(err, "lorimel-fit: cannot write the report\n");
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
