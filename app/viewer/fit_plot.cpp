/*
 * Fits one or more mechanisms to a table of initial rates and draws the result as two stacked Qt
 * charts, the rates with the fitted curves above and the residuals below. The command-line path
 * checks the output name and the table first, then fits the mechanism files in turn, gathers their
 * velocities into one FitPlot, renders it to bytes and only then opens the output. The two chart
 * makers share the helpers that create axes, add series and choose ranges, and they take their
 * content from a FitPlot alone. Failures that end the run return an exit status after a message on
 * stderr.
 */
#include "fit_plot.h"

#include "plot_chart.h"

#include "viewed_file.h"
#include "viewed_mechanism.h"

#include "fit/fit_curves.h"
#include "fit/fit_model.h"
#include "fit/rate_data.h"
#include "fit/rate_law_fit.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"
#include "plots/plot_defaults.h"
#include "plots/plot_values.h"
#include "rate_law/file_rate_law.h"
#include "rate_law/rate_law.h"
#include "rate_law/step_selection.h"
#include "session/output_file.h"

#include <QChart>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace lorimel {

namespace {

// 1 stands for files, fits and writing that fail, 2 for arguments that cannot be used.
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// The groups' colours, those of the velocity plots (Qt Charts' light theme) and three more,
// and the mechanisms' line styles.
constexpr std::array<QRgb, 8> groupColours{0x209fdf, 0x99ca53, 0xf6a625, 0x6d5fd5,
                                           0xbf593e, 0x1b7837, 0x762a83, 0x555555};
// The index is taken modulo the size, so a fifth mechanism is drawn solid like the first.
constexpr std::array<Qt::PenStyle, 4> mechanismStyles{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                      Qt::DashDotLine};

// Returns the status it is given, so that a caller reports and leaves in one return statement. The
// newline is added here; messages come without one.
int fail(int status, const QString& message) {
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    return status;
}

// The length is passed on, so a zero byte inside the text does not end it.
QString text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Each axis's range from its series' points, widened to nice numbers, 0 included.
void fitAxes(QValueAxis* x, QValueAxis* y, const std::vector<const FitPlotSeries*>& series) {
    // Starting the bounds at 0 is what keeps 0 on both axes: rates between 2 and 5 give a y range
    // that starts at 0, not at 2.
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    for (const FitPlotSeries* one : series)
        for (const auto& [px, py] : one->points) {
            // addSeries does not draw a point whose y is infinite or NaN either; taken in here, it
            // would spoil the range for the rest.
            if (!std::isfinite(py))
                continue;
            xLow = std::min(xLow, px);
            xHigh = std::max(xHigh, px);
            yLow = std::min(yLow, py);
            yHigh = std::max(yHigh, py);
        }
    // No finite point, or all of them at x = 0, leaves the range empty; a width of 1 keeps the
    // axis usable.
    if (xHigh <= xLow)
        xHigh = xLow + 1;
    if (yHigh <= yLow)
        yHigh = yLow + 1;
    // A twentieth of the height: y from 0 to 2 becomes 0 to 2.1, and from -1 to 3 becomes -1.2 to
    // 3.2. Without negative values the axis starts exactly at 0.
    const double margin = 0.05 * (yHigh - yLow);
    x->setRange(xLow, xHigh);
    y->setRange(yLow < 0 ? yLow - margin : 0, yHigh + margin);
    // Rounding may move both ends of an axis, so a caller that needs the limits reads them back
    // from the axis afterwards.
    x->applyNiceNumbers();
    y->applyNiceNumbers();
}

// Copies the finite points into a series of the wanted kind and ties it to both axes. The chart
// owns the series from addSeries on; the pointer returned is there for styling it.
template <typename Series>
Series* addSeries(QChart* chart, QValueAxis* x, QValueAxis* y, const FitPlotSeries& points) {
    auto* series = new Series;
    series->setName(text(points.label));
    for (const auto& [px, py] : points.points)
        if (std::isfinite(py))
            series->append(px, py);
    // The series has to be in the chart before its axes are attached, since attachAxis works only
    // between a series and an axis of the same chart.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    return series;
}

QChart* newChart(const QString& title, const std::string& xTitle, const QString& yTitle,
                 QValueAxis*& x, QValueAxis*& y) {
    // The axes are handed back through x and y for attaching series, but the chart owns them. The
    // chart itself is the caller's until a scene or a view takes it.
    auto* chart = new QChart;
    // A chart reads its title as rich text: a file name's '<' or '&' must show as written.
    chart->setTitle(title.toHtmlEscaped());
    // With animations, a picture rendered at once could show the series on their way to their
    // places.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    x = new QValueAxis;
    y = new QValueAxis;
    x->setTitleText(text(xTitle));
    y->setTitleText(yTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

} // namespace

QString fitChartTitle(const FitPlot& plot, const QString& title) {
    // The result is plain text, which newChart escapes for the chart. One row left out adds "; 1
    // row left out", three add "; 3 rows left out", each with the reason in brackets.
    if (plot.leftOut == 0)
        return title;
    return QStringLiteral("%1; %2 %3 left out (v ≤ 0 or %4 = 0)")
        .arg(title)
        .arg(plot.leftOut)
        .arg(plot.leftOut == 1 ? QStringLiteral("row") : QStringLiteral("rows"), text(plot.xTitle));
}

QChart* makeFitVelocityChart(const FitPlot& plot, const QString& title) {
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QChart* chart =
        plot.reciprocal
            ? newChart(fitChartTitle(plot, title), "1/" + plot.xTitle, QStringLiteral("1/v"), x, y)
            : newChart(fitChartTitle(plot, title), plot.xTitle, QStringLiteral("v"), x, y);
    // Collects the series that carry points, from which the axes are ranged once the last is in.
    // The loops index plot.fitted[m][g], so each mechanism needs a curve for each measured group.
    std::vector<const FitPlotSeries*> all;
    for (std::size_t g = 0; g < plot.measured.size(); ++g) {
        // Colour follows the group and line style the mechanism: counting from 0, group 1 under
        // mechanism 1 has the second colour and a dashed line. A ninth group starts the colours
        // again.
        const QColor colour(groupColours[g % groupColours.size()]);
        auto* points = addSeries<QScatterSeries>(chart, x, y, plot.measured[g]);
        points->setColor(colour);
        points->setBorderColor(colour);
        points->setMarkerSize(8);
        // An unnamed group would leave a bare marker in the legend. The marker exists only once
        // the series is in the chart, so this follows addSeries.
        if (plot.measured[g].label.empty())
            chart->legend()->markers(points).front()->setVisible(false);
        all.push_back(&plot.measured[g]);
        for (std::size_t m = 0; m < plot.fitted.size(); ++m) {
            auto* line = addSeries<QLineSeries>(chart, x, y, plot.fitted[m][g]);
            QPen pen(colour);
            pen.setWidthF(2);
            pen.setStyle(mechanismStyles[m % mechanismStyles.size()]);
            line->setPen(pen);
            // The curve shares the colour of its group's points, and the grey keys below explain
            // its line style, so an entry of its own would repeat both.
            chart->legend()->markers(line).front()->setVisible(false);
            all.push_back(&plot.fitted[m][g]);
        }
    }
    fitAxes(x, y, all);
    // The legend names each mechanism once, by its line style in grey.
    for (std::size_t m = 0; m < plot.residuals.size(); ++m) {
        // The key series stays empty and exists for its legend entry alone, so it has no effect on
        // the ranges. The residuals supply the names because they hold one series per mechanism.
        auto* key = new QLineSeries;
        key->setName(text(plot.residuals[m].label));
        QPen pen(Qt::darkGray);
        pen.setWidthF(2);
        pen.setStyle(mechanismStyles[m % mechanismStyles.size()]);
        key->setPen(pen);
        chart->addSeries(key);
        key->attachAxis(x);
        key->attachAxis(y);
    }
    return chart;
}

QChart* makeFitResidualChart(const FitPlot& plot) {
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    // The horizontal axis is the species itself even where the chart above is reciprocal, hence
    // the title without "1/".
    QChart* chart =
        newChart(QStringLiteral("Residuals"), plot.xTitle, QStringLiteral("v - fitted"), x, y);
    std::vector<const FitPlotSeries*> all;
    for (std::size_t m = 0; m < plot.residuals.size(); ++m) {
        auto* points = addSeries<QScatterSeries>(chart, x, y, plot.residuals[m]);
        // Black for the first mechanism; the second takes the second group colour, since m itself
        // is the index.
        const QColor colour =
            m == 0 ? QColor(Qt::black) : QColor(groupColours[m % groupColours.size()]);
        points->setColor(colour);
        points->setBorderColor(colour);
        points->setMarkerSize(7);
        all.push_back(&plot.residuals[m]);
    }
    fitAxes(x, y, all);
    // Symmetric about zero, so that a trend shows against the line v - fitted = 0.
    const double reach = std::max(std::abs(y->min()), std::abs(y->max()));
    // An axis from -1 to 4 becomes -4 to 4 and is then rounded again. The reach is above 0,
    // because fitAxes does not leave an empty range.
    y->setRange(-reach, reach);
    y->applyNiceNumbers();
    auto* zero = new QLineSeries;
    // The line runs from end to end of the x axis, so the limits of x must be final by now.
    zero->append(x->min(), 0);
    zero->append(x->max(), 0);
    zero->setPen(QPen(Qt::gray, 1));
    chart->addSeries(zero);
    zero->attachAxis(x);
    zero->attachAxis(y);
    chart->legend()->markers(zero).front()->setVisible(false);
    return chart;
}

namespace {

// A mechanism file's fit, its model kept where its velocity points to it.
struct FittedMechanism {
    QString file;
    // Law and model are filled by emplace once the steps are known, so the element enters the
    // deque first and the model's address is final from the start.
    std::optional<RateLaw> law;
    std::optional<FitModel> model;
    RateLawFit fit;
};

} // namespace

QByteArray renderFitPicture(const FitPlot& plot, const QString& title, bool svg) {
    const QSize size(800, 900);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const QRectF upper(0, 0, 800, 560);
    // The two parts meet at y = 560 and fill the height: 560 + 340 = 900.
    const QRectF lower(0, 560, 800, 340);
    QGraphicsScene scene;
    QChart* velocity = makeFitVelocityChart(plot, title);
    QChart* residuals = makeFitResidualChart(plot);
    // The scene owns the charts from here on and deletes them when the function returns.
    scene.addItem(velocity);
    scene.addItem(residuals);
    scene.setSceneRect(area);
    velocity->setGeometry(upper);
    residuals->setGeometry(lower);
    // No event loop has to be running here, so pending layout requests are delivered by hand and
    // both layouts activated; otherwise a chart could be painted before its parts are in place.
    QCoreApplication::sendPostedEvents();
    velocity->layout()->activate();
    residuals->layout()->activate();
    return renderScene(scene, size, fitChartTitle(plot, title), svg);
}

int writeFitPlot(const FitPlotArguments& arguments) {
    const QString& out = arguments.output;
    const bool svg = out.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    // Checked before any file is read, so that a wrong name costs no fitting.
    if (out.isEmpty() || (!svg && !out.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)))
        return fail(exitUsage, QStringLiteral("lorimel-view: --plot writes -o OUT, a .svg or "
                                              ".png file"));
    if (arguments.data.isEmpty())
        return fail(exitUsage,
                    QStringLiteral("lorimel-view: --plot %1 needs --data, the table of initial "
                                   "rates")
                        .arg(arguments.reciprocal ? QStringLiteral("fit-reciprocal")
                                                  : QStringLiteral("fit")));
    QString readError;
    const std::optional<std::string> table = readViewedFile(arguments.data, readError);
    if (!table)
        return fail(exitFailure, QStringLiteral("Invalid Input File\n") + readError);
    RateData data;
    try {
        data = readRateData(*table);
    } catch (const RateDataError& error) {
        return fail(
            exitFailure,
            QStringLiteral("lorimel-view: error: %1%2: %3")
                .arg(arguments.data,
                     error.line() == 0 ? QString() : QStringLiteral(":%1").arg(error.line()),
                     QString::fromUtf8(error.what())));
    }
    // The column depends on the table and --vary alone, so it is settled before the fits; a
    // failure here is put down to the argument and exits 2.
    std::size_t column = 0;
    try {
        column = plottedColumn(data, arguments.varied.toStdString());
    } catch (const FitError& error) {
        return fail(exitUsage, QStringLiteral("lorimel-view: ") + QString::fromUtf8(error.what()));
    }

    // The fits: a deque keeps each model where its velocity points to it.
    std::deque<FittedMechanism> fitted;
    std::vector<FittedVelocity> velocities;
    std::string selection;
    try {
        for (const QString& path : arguments.mechanisms) {
            const std::optional<std::string> bytes = readViewedFile(path, readError);
            if (!bytes)
                return fail(exitFailure, QStringLiteral("Invalid Input File\n") + readError);
            const ViewedMechanism viewed = ViewedMechanism::fromText(*bytes);
            if (!viewed.misreadings().empty())
                return fail(exitFailure,
                            QStringLiteral("lorimel-view: error: %1: the file reads otherwise "
                                           "than it is written; --plot derives nothing from it")
                                .arg(path));
            const Workspace& workspace = viewed.workspace();
            const RateVariables variables = readRateVariables(workspace.transitionList);
            // Without --step the choice is made anew for each file, as it depends on the
            // mechanism.
            const std::string step =
                !arguments.step.isEmpty()
                    ? arguments.step.toStdString()
                    : defaultPlottedSelection(workspace.mechanismGraph, workspace.transitionList,
                                              variables, viewed.steps());
            StepSelection selected;
            // Caught apart from the handlers below, so that a step that does not fit this file
            // exits 2 and names the file.
            try {
                selected = selectSteps(step, workspace.mechanismGraph, workspace.transitionList,
                                       variables, viewed.steps());
            } catch (const StepSelectionError& error) {
                return fail(exitUsage, QStringLiteral("lorimel-view: %1: %2")
                                           .arg(path, QString::fromUtf8(error.what())));
            }
            FittedMechanism& mechanism = fitted.emplace_back();
            mechanism.file = path;
            mechanism.law.emplace(fileRateLaw(
                workspace.transitionList, static_cast<std::int32_t>(workspace.kineticMatrix.size()),
                variables, std::move(selected), viewed.steps()));
            // The model is built from the law stored in the same element, and the fit runs on that
            // model, so these steps cannot change places.
            mechanism.model.emplace(*mechanism.law, data.species);
            mechanism.fit = fitRateLaw(*mechanism.model, data);
            FittedVelocity velocity{
                QFileInfo(path).fileName().toStdString(), &*mechanism.model, {}};
            for (const ParameterEstimate& estimate : mechanism.fit.parameters)
                velocity.estimates.push_back(estimate.estimate);
            velocities.push_back(std::move(velocity));
            // The title names one step, the one used for the first file.
            if (selection.empty())
                selection = step;
        }
    } catch (const MechanismNotShown& error) {
        return fail(exitFailure, QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc& error) {
        return fail(exitFailure,
                    QStringLiteral("Not Enough Memory\n") + QString::fromUtf8(error.what()));
    } catch (const std::invalid_argument& error) { // PlotError, FitError, a rate field
        return fail(exitFailure,
                    QStringLiteral("lorimel-view: cannot fit: %1: %2")
                        .arg(fitted.empty() ? arguments.mechanisms.front() : fitted.back().file,
                             QString::fromUtf8(error.what())));
    }

    const FitPlot plot = arguments.reciprocal
                             ? reciprocalFitPlot(data, velocities, column, arguments.points)
                             : fitPlot(data, velocities, column, arguments.points);
    const QString title = QStringLiteral("Fit of v of %1 to %2")
                              .arg(text(selection), QFileInfo(arguments.data).fileName());
    // The picture is complete in memory before OUT is opened, so a failure up to here leaves OUT
    // untouched.
    const QByteArray picture = renderFitPicture(plot, title, svg);
    try {
        OutputFile saved(QFile::encodeName(out).toStdString());
        saved.write(std::string_view(picture.constData(), std::size_t(picture.size())));
        saved.commit();
    } catch (const OutputFileRefused& refused) {
        return fail(exitFailure,
                    QStringLiteral("Invalid Output File\nlorimel-view: cannot write \"%1\": %2")
                        .arg(out, QString::fromUtf8(refused.what())));
    } catch (const std::system_error& error) {
        // The system's own message comes in the local 8-bit encoding, unlike the UTF-8 text of the
        // refusal above.
        return fail(exitFailure,
                    QStringLiteral("Invalid Output File\nlorimel-view: cannot write \"%1\": %2")
                        .arg(out, QString::fromLocal8Bit(error.code().message().c_str())));
    }
    // Warnings come last and do not change the status, as OUT has been written by now; a run that
    // failed earlier prints none of them.
    for (const FittedMechanism& mechanism : fitted)
        for (const std::string& warning : mechanism.fit.warnings)
            std::fputs(qPrintable(QStringLiteral("lorimel-view: warning: %1: %2\n")
                                      .arg(mechanism.file, text(warning))),
                       stderr);
    return 0;
}

} // namespace lorimel
