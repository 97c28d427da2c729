// lorimel-view: the diagram of a mechanism, its patterns, trees and cycles, and its plots,
// following the file on disk; with --plot, the plot written to a file without a window.
#include "app/has_display.h"
#include "fit_plot.h"
#include "model/mechanism_reader.h"
#include "plot_chart.h"
#include "plot_panel.h"
#include "plots/cleland_velocity.h"
#include "plots/plot_arguments.h"
#include "plots/plot_defaults.h"
#include "plots/plot_series.h"
#include "plots/rate_law_velocity.h"
#include "session/output_file.h"
#include "session/usage_error.h"
#include "viewed_file.h"
#include "viewed_mechanism.h"
#include "viewer_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

using lorimel::parserProblem;
using lorimel::usageErrorLine;

// Covers input, a mechanism or an output that fails, and also a window asked for without a
// display.
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// Adds the newline itself, unlike usageError, whose line already ends in one.
int fail(int status, const QString& message) {
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    return status;
}

// A usage error of the command line: its one line, which ends in a newline, and exit 2.
int usageError(const QString& line) {
    std::fputs(qPrintable(line), stderr);
    return exitUsage;
}

// The options of the command line, kept together so that readCommandLine registers the same
// objects that main and the plot writers later look up. Each of them takes a value, and none has a
// parser default, so value() is empty for an option that was not given.
struct PlotOptions {
    // Its value chooses the path in main: fit and fit-reciprocal go to writeFitPlot, any other
    // kind to writePlot and its parsePlotKind. Without the option the window opens.
    QCommandLineOption plot{QStringLiteral("plot"),
                            QStringLiteral("Write a plot to OUT (-o) instead of opening the "
                                           "window: velocity (v against [A]) or reciprocal (1/v "
                                           "against 1/[A]); or fit, the rates of --data with "
                                           "each FILE's velocity fitted through them as "
                                           "lorimel-fit fits it, above their residuals; or "
                                           "fit-reciprocal, the same as 1/v against 1/[A], "
                                           "leaving out the rows of v <= 0 or [A] = 0. Runs "
                                           "without a display."),
                            QStringLiteral("KIND")};
    // Both plot writers take the picture's format from the ending of this name.
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The plot's file: .svg or .png."),
                              QStringLiteral("OUT")};
    // Read on two paths: writePlot computes from the values, and the window is preset with them. A
    // fit does not look at them.
    QCommandLineOption values{
        QStringLiteral("values"),
        QStringLiteral("The values of the rate constants and concentrations: one NAME = VALUE a "
                       "line, # starts a comment. Every rate constant and every species that is "
                       "not swept needs one. A file that names the kinetic constants of the "
                       "velocity (V1, K_A, ... as lorimel-cli --parameters names them) instead "
                       "of rate constants plots Cleland's form. Without --plot this and the "
                       "options below fill the window's Plots page."),
        QStringLiteral("FILE")};
    QCommandLineOption step{QStringLiteral("step"),
                            QStringLiteral("What v is the velocity of: the net flux of a step "
                                           "FROM:TO, of several joined by commas, or the "
                                           "formation of a species (default: the formation of "
                                           "the first product, the first species that only lines "
                                           "back of a step carry; without one, the first line's "
                                           "step)."),
                            QStringLiteral("STEP")};
    QCommandLineOption vary{QStringLiteral("vary"),
                            QStringLiteral("The species on the horizontal axis (default: the "
                                           "first species of the file)."),
                            QStringLiteral("SPECIES")};
    // writePlot parses this text, while the window's Plots page is handed it as typed. A fit does
    // not use it.
    QCommandLineOption range{QStringLiteral("range"),
                             QStringLiteral("The range of its concentration (default 0.1:10); "
                                            "from 0 for velocity, above 0 for reciprocal."),
                             QStringLiteral("MIN:MAX")};
    QCommandLineOption family{QStringLiteral("family"),
                              QStringLiteral("One curve for each value of a second species: "
                                             "B=0.5,1,2,5."),
                              QStringLiteral("SPECIES=VALUES")};
    QCommandLineOption extend{QStringLiteral("extend"),
                              QStringLiteral("How far the double-reciprocal lines go on, dashed, "
                                             "to the left of the data: a fraction of its width "
                                             "(default 0.5, 0 for none)."),
                              QStringLiteral("F")};
    // Parsed in two places, in writePlot and in main for a fit, as each path fills its own
    // request. The default of a fit is FitPlotArguments::points, which has to agree with the 50
    // named here.
    QCommandLineOption points{QStringLiteral("points"),
                              QStringLiteral("Points per curve (default 50)."),
                              QStringLiteral("N")};
    // Used by the fit kinds alone; writeFitPlot ends with exit 2 where it is empty.
    QCommandLineOption data{QStringLiteral("data"),
                            QStringLiteral("For --plot fit and fit-reciprocal: the table of "
                                           "initial rates, as lorimel-fit reads it (--vary: the "
                                           "species of the horizontal axis, by default its first "
                                           "that varies)."),
                            QStringLiteral("DATA")};
};

// Whether the command line asks for --plot fit or fit-reciprocal, which take one mechanism
// file or more.
bool plotsFit(const QCommandLineParser& parser, const PlotOptions& options) {
    // Without --plot the value is empty and the answer is false. The comparison is exact, so Fit
    // does not count as fit. The answer decides both how many files are accepted and which writer
    // runs, and it means something only after the parser has run.
    const QString kind = parser.value(options.plot);
    return kind == QStringLiteral("fit") || kind == QStringLiteral("fit-reciprocal");
}

// A values or mechanism file, read within the memory budget like a mechanism file.
std::optional<QByteArray> readFile(const QString& path, QString& error) {
    // On failure `error` holds the reason, and the callers put the "Invalid Input File" line
    // before it.
    const std::optional<std::string> bytes = lorimel::readViewedFile(path, error);
    if (!bytes)
        return std::nullopt;
    // Copied by length, so a zero byte does not cut the content short.
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// Why --plot refuses the file at `path`: each misreading as an error, then the refusal.
QString misreadingRefusal(const QString& path, const lorimel::Misreadings& misreadings) {
    QString text;
    for (const lorimel::Misreading& misreading : misreadings.listed)
        text +=
            QStringLiteral("lorimel-view: error: %1%2: %3\n")
                .arg(path,
                     misreading.lineNumber > 0 ? QStringLiteral(":%1").arg(misreading.lineNumber)
                                               : QString(),
                     QString::fromUtf8(misreading.text));
    // The count can exceed what is listed: 25 counted with 20 listed ends in "and 5 more".
    if (misreadings.count > misreadings.listed.size())
        text += QStringLiteral("lorimel-view: error: %1: and %2 more\n")
                    .arg(path)
                    .arg(misreadings.count - misreadings.listed.size());
    // The last line has no newline, because fail adds it.
    return text + QStringLiteral("lorimel-view: --plot derives nothing from a file that reads "
                                 "otherwise than it is written, since the result would be wrong");
}

// --plot: the plot computed from the rate law, or from Cleland's form where the values are of
// the kinetic constants, and drawn to OUT. Usage errors (the options and a step that does not
// fit the mechanism) exit 2; the files, the mechanism and what cannot be plotted exit 1.
int writePlot(const QCommandLineParser& parser, const PlotOptions& options, const QString& path) {
    using namespace lorimel;
    // The name of OUT and the options are checked before any file is read, so a usage error shows
    // at once and does not depend on what the files hold.
    const QString out = parser.value(options.output);
    // The case of the ending does not matter: .SVG counts as .svg. With any other ending the run
    // stops; none is added.
    const bool svg = out.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    if (out.isEmpty() || (!svg && !out.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)))
        return fail(exitUsage, QStringLiteral("lorimel-view: --plot writes -o OUT, a .svg or "
                                              ".png file"));
    // An option that is not given leaves the request's own default in place, hence the isSet
    // before each parse. The kind is parsed without one, since main comes here only with --plot.
    PlotRequest request;
    try {
        request.kind = parsePlotKind(parser.value(options.plot).toStdString());
        if (parser.isSet(options.range))
            std::tie(request.from, request.to) =
                parsePlotRange(parser.value(options.range).toStdString());
        if (parser.isSet(options.family))
            std::tie(request.familySpecies, request.familyValues) =
                parsePlotFamily(parser.value(options.family).toStdString());
        if (parser.isSet(options.extend)) {
            bool ok = false;
            request.extendLeft = parser.value(options.extend).toDouble(&ok);
            if (!ok)
                throw PlotError("--extend takes a number");
        }
        if (parser.isSet(options.points)) {
            // Text such as 12.5 or ten leaves `ok` false. Whether the number suits a plot is not
            // checked here.
            bool ok = false;
            request.points = parser.value(options.points).toInt(&ok);
            if (!ok)
                throw PlotError("--points takes a whole number");
        }
    } catch (const PlotError& error) {
        // A PlotError at this stage comes from the text of an option, so it exits 2. The same type
        // thrown further down ends in the std::invalid_argument handler and exits 1.
        return fail(exitUsage, QStringLiteral("lorimel-view: ") + QString::fromUtf8(error.what()));
    }

    QString readError;
    std::optional<QByteArray> text = readFile(path, readError);
    if (!text)
        return fail(exitFailure, QStringLiteral("Invalid Input File\n") + readError);
    try {
        const ViewedMechanism viewed = ViewedMechanism::fromText(text->toStdString());
        // Misreadings are kept in the result and not thrown, so they have to be asked for before
        // anything is derived from the mechanism.
        if (!viewed.misreadings().empty())
            return fail(exitFailure, misreadingRefusal(path, viewed.misreadings()));
        const Workspace& workspace = viewed.workspace();
        // The values are read once the mechanism has been accepted, so where both files are wrong
        // the mechanism's error is the one reported.
        if (parser.isSet(options.values)) {
            std::optional<QByteArray> values = readFile(parser.value(options.values), readError);
            if (!values)
                return fail(exitFailure, QStringLiteral("Invalid Input File\n") + readError);
            request.values = parsePlotValues(values->toStdString());
        }
        // Without --step the choice depends on the mechanism, so it can be made only now. The same
        // string goes into the velocity and into the title, which keeps the two about the same
        // step.
        const std::string step =
            parser.isSet(options.step)
                ? parser.value(options.step).toStdString()
                : defaultPlottedSelection(workspace.mechanismGraph, workspace.transitionList,
                                          readRateVariables(workspace.transitionList),
                                          viewed.steps());
        // Held by its base class, so the code below is the same for the rate law and for Cleland's
        // form.
        std::unique_ptr<VelocityFunction> velocity;
        // A try of its own, so that a step that does not fit the mechanism exits 2, while the
        // handlers at the end return 1.
        try {
            velocity = plottedVelocityOfValues(workspace.mechanismGraph, workspace.transitionList,
                                               step, request.values, viewed.steps());
        } catch (const StepSelectionError& error) {
            return fail(exitUsage,
                        QStringLiteral("lorimel-view: ") + QString::fromUtf8(error.what()));
        }
        // The default comes from the velocity's own species, so this has to wait until the
        // velocity exists. front() on an empty list is undefined, so a velocity without species
        // gets an empty name instead.
        request.varied = parser.isSet(options.vary) ? parser.value(options.vary).toStdString()
                         : velocity->speciesNames().empty() ? std::string()
                                                            : velocity->speciesNames().front();
        // The data and the picture are both finished in memory before OUT is opened; if either
        // step throws, OUT has not been touched.
        const PlotData data = plotData(*velocity, request);
        const QByteArray picture = renderPlotPicture(
            data,
            QString::fromStdString(plotTitle(namedSteps(step, viewed.text().stateNames), data)),
            svg);
        // OUT is replaced only once the whole picture is written; a FIFO or a device is
        // written into as it is, never replaced.
        try {
            lorimel::OutputFile saved(QFile::encodeName(out).toStdString());
            // The size is passed along because a PNG contains zero bytes, which would end a plain
            // C string early.
            saved.write(std::string_view(picture.constData(), std::size_t(picture.size())));
            saved.commit();
        } catch (const lorimel::OutputFileRefused& refused) {
            return fail(exitFailure,
                        QStringLiteral("Invalid Output File\nlorimel-view: cannot write \"%1\": %2")
                            .arg(out, QString::fromUtf8(refused.what())));
        } catch (const std::system_error& error) {
            // The system's message is in the local 8-bit encoding, whereas what() in the handler
            // above is read as UTF-8.
            return fail(exitFailure,
                        QStringLiteral("Invalid Output File\nlorimel-view: cannot write \"%1\": %2")
                            .arg(out, QString::fromLocal8Bit(error.code().message().c_str())));
        }
    } catch (const MechanismNotShown& error) {
        // The exception's text is printed as it stands, without the program's name before it.
        return fail(exitFailure, QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc& error) {
        return fail(exitFailure,
                    QStringLiteral("Not Enough Memory\n") + QString::fromUtf8(error.what()));
    } catch (const std::invalid_argument& error) {
        // Reached, among others, by a PlotError from the values file, which is why it exits 1 and
        // not 2.
        return fail(exitFailure, QStringLiteral("lorimel-view: cannot plot: ") +
                                     QString::fromUtf8(error.what()));
    }
    return 0;
}

// Reads the command line of the running application into `parser`. Returns the exit status
// where the program ends here (the help, a usage error), and nothing where it goes on.
std::optional<int> readCommandLine(QCommandLineParser& parser, const PlotOptions& plotOptions) {
    // Needs a living application object, since the arguments are taken from QCoreApplication, and
    // should run once per parser, which does not accept the same option names twice.
    parser.setApplicationDescription(
        QStringLiteral("Shows the diagram of a mechanism beside its patterns and directed trees, "
                       "and its plots, and reloads it whenever the file changes.\n\n"
                       "For the plots, a rate field k1*A*B is the rate constant k1 times the "
                       "concentrations of A and B; v is the steady-state velocity of the rate "
                       "law (lorimel-cli --rate-law), per unit of total enzyme."));
    parser.addHelpOption();
    // A member added to PlotOptions has to be listed here as well, or the parser treats the option
    // as unknown.
    parser.addOptions({plotOptions.plot, plotOptions.output, plotOptions.values, plotOptions.step,
                       plotOptions.vary, plotOptions.range, plotOptions.family, plotOptions.extend,
                       plotOptions.points, plotOptions.data});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The mechanism file."));
    const QString program = QStringLiteral("lorimel-view");
    // parse, unlike process, neither prints nor exits on an error, so the wording and the exit
    // status stay with this function.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(usageErrorLine(program, parserProblem(parser)));
    // parse does not act on the help option either. The test comes before the files are counted,
    // so --help alone is enough, but after a successful parse, so --help beside an unknown option
    // is still a usage error.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    // The fit kinds take one file or more, any other run exactly one: two files go with --plot fit
    // but are a usage error with --plot velocity or without --plot. main relies on this when it
    // takes the first positional argument.
    if (plotsFit(parser, plotOptions) ? parser.positionalArguments().isEmpty()
                                      : parser.positionalArguments().size() != 1)
        return usageError(usageErrorLine(program, QStringLiteral("give one mechanism file")));
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // One parser serves both branches below, and the command line is read into it once, in the
    // branch that applies.
    QCommandLineParser parser;
    const PlotOptions plotOptions;
    // Asked before any application object exists, because constructing QApplication ends the
    // program where its platform cannot reach a display.
    const bool display = lorimel::hasDisplay(argc, argv);
    if (!display) {
        // The help, a usage error and the plot need no display: the command line is read
        // before anything needs a platform, and only the window is refused.
        const QCoreApplication reading(argc, argv);
        // This application object ends with the block: QApplication is constructed further down,
        // and only one application object may exist at a time.
        QCoreApplication::setApplicationName(QStringLiteral("lorimel-view"));
        if (const std::optional<int> status = readCommandLine(parser, plotOptions))
            return *status;
        // Past this test a run without a display can only be a plot written to a file.
        if (!parser.isSet(plotOptions.plot))
            return fail(exitFailure, QStringLiteral("lorimel-view: ") +
                                         QString::fromLatin1(lorimel::noDisplayProblem));
        // Replaces whatever the variable held, since a platform that needs a display could not
        // start here.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt Charts draws with widgets: a plot written to a file needs no display, so it goes to
    // the offscreen platform unless one is chosen.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plot") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM in this constructor, so the variable has to be set above. The loop
    // looks through argv by hand because with a display the parser has not run yet.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorimel-view"));
    // Without a display the command line was read above, and the parser keeps its results after
    // that application object is gone.
    if (display) {
        if (const std::optional<int> status = readCommandLine(parser, plotOptions))
            return *status;
    }
    // The list is not empty here, as readCommandLine has ended the program otherwise. A fit takes
    // the whole list further down and does not use this first entry.
    const QString path = parser.positionalArguments().front();
    // Has to come before the plain --plot test below, which would send the fit kinds to writePlot.
    if (plotsFit(parser, plotOptions)) {
        lorimel::FitPlotArguments fit;
        fit.output = parser.value(plotOptions.output);
        fit.data = parser.value(plotOptions.data);
        fit.step = parser.value(plotOptions.step);
        fit.varied = parser.value(plotOptions.vary);
        // The kind is one of the two fit kinds here, so one comparison tells them apart.
        fit.reciprocal = parser.value(plotOptions.plot) == QStringLiteral("fit-reciprocal");
        // Without --points the default in FitPlotArguments stands. toInt returns 0 for text it
        // cannot read, so `ok` is what separates an error from a 0 that was typed.
        if (parser.isSet(plotOptions.points)) {
            bool ok = false;
            fit.points = parser.value(plotOptions.points).toInt(&ok);
            if (!ok)
                return fail(exitUsage, QStringLiteral("lorimel-view: --points takes a whole "
                                                      "number"));
        }
        fit.mechanisms = parser.positionalArguments();
        return lorimel::writeFitPlot(fit);
    }
    if (parser.isSet(plotOptions.plot))
        return writePlot(parser, plotOptions, path);

    lorimel::ViewerWindow window;
    // The plot options preset the Plots page.
    lorimel::PlotValues values;
    if (parser.isSet(plotOptions.values)) {
        QString readError;
        const std::optional<QByteArray> text =
            readFile(parser.value(plotOptions.values), readError);
        // The window exists but has not been shown, so a return from here ends the program with
        // nothing on the screen.
        if (!text)
            return fail(exitFailure, QStringLiteral("Invalid Input File\n") + readError);
        try {
            values = lorimel::parsePlotValues(text->toStdString());
        } catch (const lorimel::PlotError& error) {
            return fail(exitFailure,
                        QStringLiteral("lorimel-view: ") + QString::fromUtf8(error.what()));
        }
    }
    // This call has to come before the next one, which moves from `values`. Without --values both
    // receive a default PlotValues.
    window.presetValues(values);
    // Step, species, range and family go in as typed, empty where not given; main does not parse
    // them for the window.
    window.plotPanel()->preset(std::move(values), parser.value(plotOptions.step),
                               parser.value(plotOptions.vary), parser.value(plotOptions.range),
                               parser.value(plotOptions.family));
    // The presets are in place by the time the file is opened.
    window.openFile(path);
    window.show();
    return QApplication::exec();
}
