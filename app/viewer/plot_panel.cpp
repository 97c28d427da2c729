/*
 * Turns the panel's fields and value table into a chart and redraws it whenever one of them
 * changes. Field and table signals lead to replot, which reads the fields, puts the chosen kind of
 * constants in the table, evaluates the velocity and swaps the chart. The table is both input and
 * output, so code that fills it raises filling_, which makes replot return at once. Its first
 * constantRows_ rows are constants and the rest species; the row helpers rely on that split. What
 * preset and refusePlots store takes its full effect in setMechanism, so they come before it.
 */
#include "plot_panel.h"

#include "model/rate_field.h"
#include "plot_chart.h"
#include "plots/plot_arguments.h"
#include "plots/plot_defaults.h"
#include "plots/plot_series.h"
#include "plots/rate_law_velocity.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace lorimel {

namespace {

QString text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

constexpr int nameColumn = 0;
constexpr int valueColumn = 1;

} // namespace

PlotPanel::PlotPanel(QWidget* parent)
    : QWidget(parent), kind_(new QComboBox), step_(new QLineEdit), varied_(new QComboBox),
      range_(new QLineEdit(QStringLiteral("0.1:10"))), family_(new QComboBox),
      familyValues_(new QLineEdit(QStringLiteral("0.5, 1, 2, 5"))), constants_(new QComboBox),
      table_(new QTableWidget(0, 2)), message_(new QLabel), chartView_(new QChartView),
      exportButton_(new QPushButton(QStringLiteral("Export..."))) {
    kind_->addItem(QStringLiteral("v against a concentration"));
    kind_->addItem(QStringLiteral("1/v against 1/concentration"));
    step_->setToolTip(QStringLiteral("What v is the velocity of: the formation of a species (its "
                                     "name), the net flux of a step FROM:TO, or of several "
                                     "joined by commas"));
    constants_->addItem(QStringLiteral("Rate constants"));
    constants_->addItem(QStringLiteral("Kinetic constants"));
    constants_->setToolTip(QStringLiteral("What the table gives values of: the rate constants, "
                                          "for the rate law, or the kinetic constants of the "
                                          "velocity (V1, K_A, ...), for Cleland's form"));
    range_->setToolTip(QStringLiteral("The range of the varied concentration: MIN:MAX, from 0 "
                                      "for v, from above 0 for 1/v"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(false);
    message_->setWordWrap(true);
    chartView_->setRenderHint(QPainter::Antialiasing);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Plot"), kind_);
    form->addRow(QStringLiteral("Velocity of"), step_);
    form->addRow(QStringLiteral("Vary"), varied_);
    form->addRow(QStringLiteral("Range"), range_);
    form->addRow(QStringLiteral("Family"), family_);
    form->addRow(QStringLiteral("Values"), familyValues_);
    form->addRow(QStringLiteral("Values of:"), constants_);
    auto* fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addWidget(table_, 1);
    fields->addWidget(message_);
    exportButton_->setToolTip(QStringLiteral("Save the plot as an SVG picture or a PNG image"));
    fields->addWidget(exportButton_, 0, Qt::AlignLeft);
    // The widgets were created without a parent. Installing this layout on the panel makes them
    // its children, so the panel deletes them.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(chartView_, 3);

    // Connected only after the boxes have their first items: the first addItem moves the current
    // index from -1 to 0, which would call replot on a half-built panel.
    connect(kind_, &QComboBox::currentIndexChanged, this, &PlotPanel::replot);
    // The family is of another species than the one on the axis.
    connect(varied_, &QComboBox::currentIndexChanged, this, [this] {
        fillFamilies(family_->currentText());
        replot();
    });
    connect(family_, &QComboBox::currentIndexChanged, this, &PlotPanel::replot);
    connect(constants_, &QComboBox::currentIndexChanged, this, &PlotPanel::replot);
    for (QLineEdit* edit : {step_, range_, familyValues_})
        connect(edit, &QLineEdit::textChanged, this, &PlotPanel::replot);
    // itemChanged fires for setItem in code as well as for a user's edit, hence the filling_ guard
    // wherever rows are written.
    connect(table_, &QTableWidget::itemChanged, this, &PlotPanel::replot);
}

QString PlotPanel::message() const {
    return message_->text();
}

// Draws a new chart from the kept data instead of copying chartView_, so the picture does not
// depend on the size of the window.
std::optional<QByteArray> PlotPanel::plotPicture(bool svg) const {
    if (!plotted_)
        return std::nullopt;
    return renderPlotPicture(*plotted_, plottedTitle_, svg);
}

void PlotPanel::setMechanism(const MechanismGraph& graph, const TransitionList& transitions,
                             std::vector<ReactionStep> steps) {
    graph_ = graph;
    transitions_ = transitions;
    steps_ = std::move(steps);
    // The rate constants' values, whichever kind the table shows, and the species'.
    saveConstantRows();
    // Rows from constantRows_ on are the species. A cell that holds no valid number is left out,
    // so its name falls back to the preset or default value below.
    PlotValues previous = rateValues_;
    for (auto& [name, value] : rowValues(constantRows_, table_->rowCount()))
        previous[name] = value;
    // The cached form is keyed by the step's text alone. The same text means another velocity in
    // another mechanism, so the cache has to go even if the step stays.
    clelandKnown_ = false;
    cleland_.reset();
    // Clearing and refilling the boxes and rows would otherwise replot from half-replaced lists.
    filling_ = true;
    std::vector<std::string> constants;
    species_.clear();
    std::vector<std::string> products;
    std::string firstStep;
    // The lists are assigned as soon as they are read, so a failure in the later calls still
    // leaves the constants and species for the table.
    try {
        const RateVariables variables = readRateVariables(transitions_);
        constants = variables.constants;
        species_ = variables.species;
        products = productSpecies(transitions_, variables, steps_);
        firstStep = defaultPlottedSelection(graph_, transitions_, variables, steps_);
    } catch (const std::invalid_argument& error) {
        message_->setText(text(error.what()));
    }
    // A new page starts on the formation of the first product (plots/plot_defaults.h).
    if (step_->text().isEmpty())
        step_->setText(text(firstStep));
    // Read before the box is cleared. On the first mechanism the box is empty and the preset name
    // is used instead, once.
    const QString variedBefore =
        varied_->count() > 0 ? varied_->currentText() : std::exchange(presetVaried_, QString());
    const QString familyBefore =
        family_->count() > 0 ? family_->currentText() : std::exchange(presetFamily_, QString());
    varied_->clear();
    for (const std::string& name : species_)
        varied_->addItem(text(name));
    // findText gives -1 for a species the new mechanism lacks; max turns that into the first
    // entry.
    varied_->setCurrentIndex(std::max(0, varied_->findText(variedBefore)));
    // Has to follow the choice of the varied species, which the family list leaves out.
    fillFamilies(familyBefore);

    table_->setRowCount(0);
    // The order of precedence is old table, preset, default: a species that stood at 3 keeps 3
    // even if the preset says 5.
    auto addRow = [&](const std::string& name) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        auto* nameItem = new QTableWidgetItem(text(name));
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        table_->setItem(row, nameColumn, nameItem);
        // Every name starts at 1 but the products, at 0: the initial velocity.
        const auto known = previous.find(name);
        const auto given = presetValues_.find(name);
        const bool product = std::find(products.begin(), products.end(), name) != products.end();
        const double value = known != previous.end()        ? known->second
                             : given != presetValues_.end() ? given->second
                             : product                      ? 0.0
                                                            : 1.0;
        table_->setItem(row, valueColumn, new QTableWidgetItem(QString::number(value, 'g', 12)));
    };
    for (const std::string& name : constants)
        addRow(name);
    for (const std::string& name : species_)
        addRow(name);
    // The table now starts with rate constants, even if the box asks for kinetic ones. These two
    // fields must say so, because the replot below uses them to save these rows before it
    // exchanges them.
    rateConstants_ = std::move(constants);
    constantRows_ = static_cast<int>(rateConstants_.size());
    rowsKinetic_ = false;
    // Preset values of kinetic constants and of no rate constant start on the kinetic constants,
    // as they would plot from the command line.
    if (std::exchange(presetChoosesKind_, false)) {
        const ValueNames names = valueNames(presetValues_, rateConstants_, species_);
        if (!names.kineticConstants.empty() && names.rateConstants.empty())
            constants_->setCurrentIndex(1);
    }
    // Lowered only after the last change, so that one replot serves them all.
    filling_ = false;
    replot();
}

// The lenient reader, for carrying values over: a missing, unreadable, infinite or negative value
// is skipped, where tableValues throws. The row `last` is not included.
PlotValues PlotPanel::rowValues(int first, int last) const {
    PlotValues values;
    for (int row = first; row < last; ++row) {
        const QTableWidgetItem* name = table_->item(row, nameColumn);
        const QTableWidgetItem* value = table_->item(row, valueColumn);
        bool ok = false;
        const double number = value ? value->text().toDouble(&ok) : 0;
        if (name && ok && std::isfinite(number) && number >= 0)
            values[name->text().toStdString()] = number;
    }
    return values;
}

void PlotPanel::saveConstantRows() {
    // No rows (a velocity without Cleland's form) leave the values last kept.
    if (constantRows_ == 0)
        return;
    // Goes by what the rows hold, not by constants_: when the user switches kinds, the box has
    // already changed while the rows are still the old ones.
    if (rowsKinetic_) {
        kineticValues_ = rowValues(0, constantRows_);
        kineticValuesStep_ = kineticRowsStep_;
    } else {
        rateValues_ = rowValues(0, constantRows_);
    }
}

void PlotPanel::showConstantRows(const std::vector<std::string>& names, bool kinetic,
                                 std::span<const double> start, const std::string& step) {
    // replot comes here on every change, a cell edit included. Rows that already show the right
    // names are left alone, so the edited values stand. The step matters only for kinetic
    // constants, as the same name under another step is another quantity.
    if (rowsKinetic_ == kinetic && (!kinetic || kineticRowsStep_ == step)) {
        bool same = constantRows_ == static_cast<int>(names.size());
        for (int row = 0; same && row < constantRows_; ++row)
            same = table_->item(row, nameColumn)->text() == text(names[std::size_t(row)]);
        if (same)
            return;
    }
    // The previous flag is put back at the end instead of false, so a caller that is itself
    // filling stays guarded.
    const bool filling = std::exchange(filling_, true);
    saveConstantRows();
    // From the last row up, so that the rows still to be removed keep their indices. The species
    // rows move up, and the insertions below push them down again.
    for (int row = constantRows_ - 1; row >= 0; --row)
        table_->removeRow(row);
    const bool keptKinetic = kinetic && kineticValuesStep_ == step;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = static_cast<int>(i);
        table_->insertRow(row);
        auto* nameItem = new QTableWidgetItem(text(names[i]));
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        table_->setItem(row, nameColumn, nameItem);
        const PlotValues& kept = kinetic ? kineticValues_ : rateValues_;
        // Kinetic values kept for another step are passed over by acting as if the name were not
        // found; the preset or start value then applies.
        const auto known = kinetic && !keptKinetic ? kept.end() : kept.find(names[i]);
        const auto given = presetValues_.find(names[i]);
        // `start` needs an entry for each name that has neither a kept nor a preset value.
        const double value = known != kept.end()            ? known->second
                             : given != presetValues_.end() ? given->second
                                                            : start[i];
        // The cell's text is what later plots read, so a value is rounded to 12 significant digits
        // here: 1/3 becomes 0.333333333333.
        table_->setItem(row, valueColumn, new QTableWidgetItem(QString::number(value, 'g', 12)));
    }
    constantRows_ = static_cast<int>(names.size());
    rowsKinetic_ = kinetic;
    kineticRowsStep_ = kinetic ? step : std::string();
    filling_ = filling;
}

// A failure is cached like a success: the same step text throws the stored message again without a
// new derivation. The returned reference lasts until the form is derived for another step or
// setMechanism resets it.
const ClelandVelocity& PlotPanel::clelandVelocity() {
    const std::string step = step_->text().toStdString();
    if (!clelandKnown_ || clelandStep_ != step) {
        cleland_.reset();
        clelandError_.clear();
        try {
            cleland_ = plottedClelandVelocity(graph_, transitions_, step, steps_);
        } catch (const std::invalid_argument& error) {
            clelandError_ = error.what();
        }
        clelandStep_ = step;
        clelandKnown_ = true;
    }
    if (!cleland_)
        throw PlotError(clelandError_);
    return *cleland_;
}

// "(none)" is always entry 0, which replot takes as no family. If the chosen family species has
// just become the varied one, it is no longer listed and the choice falls back to "(none)".
void PlotPanel::fillFamilies(const QString& chosen) {
    const bool filling = std::exchange(filling_, true);
    family_->clear();
    family_->addItem(QStringLiteral("(none)"));
    const QString varied = varied_->currentText();
    for (const std::string& name : species_)
        if (text(name) != varied)
            family_->addItem(text(name));
    family_->setCurrentIndex(std::max(0, family_->findText(chosen)));
    filling_ = filling;
}

void PlotPanel::preset(PlotValues values, const QString& step, const QString& varied,
                       const QString& range, const QString& family) {
    presetValues_ = std::move(values);
    presetChoosesKind_ = true;
    if (!step.isEmpty())
        step_->setText(step);
    if (!range.isEmpty())
        range_->setText(range);
    // The boxes have no species to select yet, so the names wait here for setMechanism.
    presetVaried_ = varied;
    const qsizetype equals = family.indexOf(QLatin1Char('='));
    // "B=0.5,1,2" has its '=' at 1, giving the species "B" and the values "0.5,1,2". A text with
    // no '=' or with nothing before it sets no family.
    if (equals > 0) {
        presetFamily_ = family.left(equals);
        familyValues_->setText(family.mid(equals + 1));
    }
}

PlotValues PlotPanel::tableValues() const {
    PlotValues values;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* name = table_->item(row, nameColumn);
        const QTableWidgetItem* value = table_->item(row, valueColumn);
        if (!name || !value)
            continue;
        bool ok = false;
        const double number = value->text().toDouble(&ok);
        if (!ok || !std::isfinite(number) || number < 0)
            throw PlotError("the value of " + name->text().toStdString() +
                            " is not a number of at least 0");
        values[name->text().toStdString()] = number;
    }
    return values;
}

// Only stores the text; the replot at the end of setMechanism acts on it.
void PlotPanel::refusePlots(const QString& reason) {
    refusal_ = reason;
}

void PlotPanel::replot() {
    if (filling_)
        return;
    if (!refusal_.isEmpty()) {
        // No chart of this mechanism, nor the last one's, which would pass for it.
        replaceChart(*chartView_, new QChart);
        message_->setText(refusal_);
        return;
    }
    try {
        PlotRequest request;
        request.kind = kind_->currentIndex() == 1 ? PlotKind::DoubleReciprocal : PlotKind::Velocity;
        request.varied = varied_->currentText().toStdString();
        std::tie(request.from, request.to) = parsePlotRange(range_->text().toStdString());
        if (family_->currentIndex() > 0) {
            request.familySpecies = family_->currentText().toStdString();
            request.familyValues = parsePlotNumbers(familyValues_->text().toStdString());
        }
        const std::string step = step_->text().toStdString();
        const bool kinetic = constants_->currentIndex() == 1;
        const ClelandVelocity* cleland = nullptr;
        if (kinetic) {
            // The table follows the velocity's constants; none where it has no Cleland form.
            try {
                cleland = &clelandVelocity();
            } catch (const std::invalid_argument&) {
                showConstantRows({}, true, {}, step);
                throw;
            }
            showConstantRows(cleland->constantNames(), true, cleland->valuesAtUnitRateConstants(),
                             step);
        } else {
            showConstantRows(rateConstants_, false, std::vector<double>(rateConstants_.size(), 1.0),
                             step);
        }
        // Read only now, because showConstantRows may just have exchanged the rows.
        request.values = tableValues();
        // The swept species take their values from the plot, not from the table.
        request.values.erase(request.varied);
        request.values.erase(request.familySpecies);
        // The rate law is owned here for this one plot, while Cleland's form stays with the panel;
        // `velocity` borrows whichever is in use.
        const std::unique_ptr<VelocityFunction> rateLaw =
            kinetic ? nullptr : plottedVelocity(graph_, transitions_, step, steps_);
        const VelocityFunction* velocity = kinetic ? cleland : rateLaw.get();
        PlotData plotted = plotData(*velocity, request);
        const QString title =
            text(plotTitle(namedSteps(step_->text().toStdString(), stateNames_), plotted));
        replaceChart(*chartView_, makePlotChart(plotted, title));
        // Kept only once the chart is made, and moved only after the title and chart have used it.
        plotted_ = std::move(plotted);
        plottedTitle_ = title;
        message_->clear();
        exportButton_->setEnabled(true);
        return;
    } catch (const std::invalid_argument& error) {
        message_->setText(text(error.what()));
    } catch (const std::bad_alloc& error) {
        message_->setText(QStringLiteral("Not Enough Memory for the rate law: ") +
                          text(error.what()));
    }
    // Reached only after an exception. The last chart stays in view beside the message, but with
    // plotted_ empty plotPicture returns nothing.
    plotted_.reset();
    exportButton_->setEnabled(false);
}

} // namespace lorimel
