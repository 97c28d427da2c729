/*
 * Fits the mechanism's rate law to a table of initial rates and shows two charts and a report. The
 * mechanism, the step, the table and a possible refusal are stored as they arrive, and refit()
 * rebuilds the whole display from them. A fit that cannot be made ends as a message over empty
 * charts and an empty report, not as an exception to the caller.
 */
#include "fit_panel.h"

#include "fit_plot.h"
#include "plot_chart.h"

#include "fit/fit_curves.h"
#include "fit/fit_model.h"
#include "fit/fit_report.h"
#include "fit/model_comparison.h"
#include "fit/rate_data.h"
#include "fit/rate_law_fit.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"
#include "plots/plot_defaults.h"
#include "rate_law/file_rate_law.h"
#include "rate_law/rate_law.h"
#include "rate_law/step_selection.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <new>
#include <stdexcept>
#include <system_error>

namespace lorimel {

namespace {

QString fromBytes(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// The widgets are created without a parent; they get one when their layouts and splitters are put
// on this panel, which then deletes them with itself.
FitPanel::FitPanel(QWidget* parent)
    : QWidget(parent), dataEdit_(new QLineEdit), openButton_(new QPushButton),
      varied_(new QComboBox), plotKind_(new QComboBox), message_(new QLabel),
      velocityView_(new QChartView), residualView_(new QChartView), report_(new QPlainTextEdit) {
    dataEdit_->setReadOnly(true);
    dataEdit_->setPlaceholderText(QStringLiteral("a CSV table of initial rates: species, v, sd"));
    openButton_->setText(QStringLiteral("Open Data..."));
    plotKind_->addItems({QStringLiteral("v against [X]"), QStringLiteral("1/v against 1/[X]")});
    message_->setWordWrap(true);
    report_->setReadOnly(true);
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (QChartView* view : {velocityView_, residualView_})
        view->setRenderHint(QPainter::Antialiasing);

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Data:")));
    fields->addWidget(dataEdit_, 1);
    fields->addWidget(openButton_);
    fields->addWidget(new QLabel(QStringLiteral("Against:")));
    fields->addWidget(varied_);
    fields->addWidget(new QLabel(QStringLiteral("Plot:")));
    fields->addWidget(plotKind_);
    auto* charts = new QSplitter(Qt::Vertical);
    charts->addWidget(velocityView_);
    charts->addWidget(residualView_);
    charts->setStretchFactor(0, 3);
    charts->setStretchFactor(1, 2);
    auto* sides = new QSplitter;
    sides->addWidget(charts);
    sides->addWidget(report_);
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(message_);
    layout->addWidget(sides, 1);

    // The click handler calls whatever chooseData_ holds at that moment, so replacing it changes
    // where the path comes from. A cancelled dialog returns an empty path, which becomes nullopt,
    // and nothing is opened.
    chooseData_ = [this]() -> std::optional<QString> {
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("Open Initial Rates"), QString(),
                                         QStringLiteral("Tables (*.csv *.txt);;All files (*)"));
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    connect(openButton_, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> path = chooseData_())
            openData(*path);
    });
    // Connected only after plotKind_ has its items, since adding them sets the current index and
    // would start a refit too early. The call at the end of the constructor puts up the first
    // message.
    connect(varied_, &QComboBox::currentTextChanged, this, [this] { refit(); });
    connect(plotKind_, &QComboBox::currentIndexChanged, this, [this] { refit(); });
    refit();
}

// Defined where RateData is a complete type, which data_ needs to delete the table.
FitPanel::~FitPanel() = default;

void FitPanel::setMechanism(const MechanismGraph& graph, const TransitionList& transitions,
                            std::vector<ReactionStep> steps) {
    graph_ = graph;
    transitions_ = transitions;
    steps_ = std::move(steps);
    refit();
}

// An empty step asks refit() for the default selection of the mechanism.
void FitPanel::setStep(const QString& step) {
    step_ = step;
    refit();
}

// Only stores the reason; it shows at the next refit(). From then on it blocks each fit, whatever
// mechanism, step or table is set, until refuse() is called with an empty string.
void FitPanel::refuse(const QString& reason) {
    refusal_ = reason;
}

// A file that cannot be read or parsed changes only the message: the earlier table, its path, the
// charts and the report stay.
bool FitPanel::openData(const QString& path) {
    std::string bytes;
    try {
        bytes = readMechanismFile(QFile::encodeName(path).toStdString(), {});
    } catch (const std::system_error& failure) {
        message_->setText(QStringLiteral("Cannot open \"%1\": %2")
                              .arg(path, QString::fromLocal8Bit(failure.code().message().c_str())));
        return false;
    } catch (const std::bad_alloc& failure) {
        message_->setText(
            QStringLiteral("\"%1\": %2").arg(path, QString::fromUtf8(failure.what())));
        return false;
    }
    try {
        // The parsing finishes before data_ is assigned, so a RateDataError leaves the earlier
        // table in place.
        data_ = std::make_unique<RateData>(readRateData(bytes));
    } catch (const RateDataError& error) {
        message_->setText(
            QStringLiteral("%1%2: %3")
                .arg(QFileInfo(path).fileName(),
                     error.line() == 0 ? QString() : QStringLiteral(":%1").arg(error.line()),
                     QString::fromUtf8(error.what())));
        return false;
    }
    dataPath_ = path;
    dataEdit_->setText(path);
    const QString chosen = varied_->currentText();
    {
        // Clearing and filling the box changes its current text, and each change would run a fit
        // against a half-filled list. With the signals blocked, the one refit() below sees the
        // finished list.
        const QSignalBlocker blocker(varied_);
        varied_->clear();
        for (const std::string& name : data_->species)
            varied_->addItem(fromBytes(name));
        // A chosen species stays chosen if the new table has it too. If B was chosen and the new
        // table has only A and I, index -1 leaves nothing selected, and refit() passes an empty
        // name to plottedColumn.
        const int again = varied_->findText(chosen);
        varied_->setCurrentIndex(again >= 0 ? again : -1);
    }
    refit();
    return true;
}

QString FitPanel::reportText() const {
    return report_->toPlainText();
}

QString FitPanel::message() const {
    return message_->text();
}

// Runs the whole fit again at each call, even when only the plot kind or the species on the axis
// has changed.
void FitPanel::refit() {
    // Empties the charts and the report along with setting the message, so that no earlier fit
    // stands beside a message about other inputs.
    auto clear = [&](const QString& why) {
        message_->setText(why);
        replaceChart(*velocityView_, new QChart);
        replaceChart(*residualView_, new QChart);
        report_->clear();
    };
    // The first check that fails gives the message: a refusal comes before a missing table, and
    // that before a missing mechanism.
    if (!refusal_.isEmpty())
        return clear(refusal_);
    if (!data_)
        return clear(QStringLiteral("Open a table of initial rates to fit the velocity to it: a "
                                    "column per species, v, and optionally sd."));
    if (transitions_.empty())
        return clear(QStringLiteral("No mechanism to fit."));
    try {
        const RateVariables variables = readRateVariables(transitions_);
        const std::string step =
            step_.isEmpty() ? defaultPlottedSelection(graph_, transitions_, variables, steps_)
                            : step_.toStdString();
        // The selection is moved into the rate law on the next line; the step's text is kept apart
        // for the report and the chart title.
        StepSelection selected = selectSteps(step, graph_, transitions_, variables, steps_);
        const RateLaw law =
            fileRateLaw(transitions_, graph_.stateCount(), variables, std::move(selected), steps_);
        FitReport report;
        report.dataFile = QFileInfo(dataPath_).fileName().toStdString();
        report.data = data_.get();
        report.mechanisms.push_back({"the mechanism", step, FitModel(law, data_->species), {}});
        // `compared` and `velocity` below point into this element, so nothing may be added to
        // report.mechanisms after this line: a reallocation would leave them dangling.
        MechanismFit& fitted = report.mechanisms.front();
        fitted.fit = fitRateLaw(fitted.model, *data_);
        // The comparison takes a span of fits; here it is a span of one.
        const ComparedFit compared{&fitted.model, &fitted.fit};
        report.comparison = compareFits({&compared, 1});

        const std::size_t column = plottedColumn(*data_, varied_->currentText().toStdString());
        // The estimates are copied in the order of the fit's parameters, while the model is only
        // pointed to.
        FittedVelocity velocity{"fitted", &fitted.model, {}};
        for (const ParameterEstimate& estimate : fitted.fit.parameters)
            velocity.estimates.push_back(estimate.estimate);
        // Index 1 is the second entry given to plotKind_ in the constructor, so the two must
        // change together. Any other index gives the plain plot.
        const FitPlot plot = plotKind_->currentIndex() == 1
                                 ? reciprocalFitPlot(*data_, {&velocity, 1}, column)
                                 : fitPlot(*data_, {&velocity, 1}, column);
        // A fit that did not converge is still drawn and reported, with this message above it; a
        // converged one clears the message.
        message_->setText(fitted.fit.converged
                              ? QString()
                              : QStringLiteral("The fit did not converge: see the warnings."));
        replaceChart(
            *velocityView_,
            makeFitVelocityChart(plot, QStringLiteral("v of %1 fitted to %2")
                                           .arg(fromBytes(step), fromBytes(report.dataFile))));
        replaceChart(*residualView_, makeFitResidualChart(plot));
        report_->setPlainText(fromBytes(fitReportText(report)));
    } catch (const std::bad_alloc&) {
        // This handler has to come before the one for std::exception, the base class of bad_alloc,
        // which would otherwise catch it first.
        clear(QStringLiteral("Not enough memory for the rate law."));
    } catch (const std::exception& error) { // a step, a rate field, no Cleland form
        clear(QStringLiteral("No fit: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace lorimel
