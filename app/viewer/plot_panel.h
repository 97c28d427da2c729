#pragma once

#include "model/mechanism_graph.h"
#include "model/reaction_step.h"
#include "model/transition.h"
#include "plots/cleland_velocity.h"
#include "plots/plot_series.h"
#include "plots/plot_values.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lorimel {

// The plots of the viewer: the velocity against one concentration, or the double-reciprocal
// plot for a family of values of a second, with the rate constants and concentrations in a
// small table beside the chart. The table holds either the rate constants, for the rate law, or
// the kinetic constants of the velocity, for Cleland's form, as the "Values of:" choice says.
// Every change redraws; what cannot be plotted is said below the fields.
class PlotPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlotPanel(QWidget* parent = nullptr);

    // A newly loaded mechanism: the table lists its names, keeping the values of names it had
    // (new names start at 1, its products at 0; a kinetic constant at its value with every rate
    // constant at 1); an empty step starts on the formation of its first product
    // (plots/plot_defaults.h). A species' velocity follows the file's `steps` where it keeps
    // them.
    void setMechanism(const MechanismGraph& graph, const TransitionList& transitions,
                      std::vector<ReactionStep> steps = {});

    // The forms' names of the mechanism set next, state s's at s - 1, for the plot's title to
    // name the steps it plots; empty for a numbered file.
    void setStateNames(std::vector<std::string> names) { stateNames_ = std::move(names); }

    // Why the plots of the mechanism set next would be wrong (a file that reads otherwise than
    // it is written): they are refused with this text as the message. Empty: they are drawn.
    void refusePlots(const QString& reason);

    // What the command line asks for before a mechanism is loaded: values for the table (names
    // the table lists take them in place of 1; values that name kinetic constants and no rate
    // constant of the first mechanism start the table on the kinetic constants),
    // the step, the varied species, the range and a family "B=0.5,1,2"; empty texts keep the
    // defaults.
    void preset(PlotValues values, const QString& step, const QString& varied, const QString& range,
                const QString& family);

    // The plot as it is drawn, at 800 x 560 as an SVG file (`svg`) or a PNG image; nothing while
    // nothing can be plotted (message() says why).
    std::optional<QByteArray> plotPicture(bool svg) const;
    // The button that exports the plot; the window connects it to its File menu's Export Plot.
    QPushButton* exportButton() const { return exportButton_; }

    // For tests: the fields, the chart and the message.
    QComboBox* kindBox() const { return kind_; }
    // The velocity plotted: a step FROM:TO, steps joined by commas, or a species.
    QLineEdit* stepEdit() const { return step_; }
    QComboBox* variedBox() const { return varied_; }
    QLineEdit* rangeEdit() const { return range_; }
    QComboBox* familyBox() const { return family_; }
    QLineEdit* familyValuesEdit() const { return familyValues_; }
    // "Values of:": the table's constants, the rate constants (0) or the kinetic constants (1).
    QComboBox* constantsBox() const { return constants_; }
    QTableWidget* valueTable() const { return table_; }
    QChartView* chartView() const { return chartView_; }
    QString message() const;

private:
    void replot();
    // Lists the species a family can be of, all but the varied one, keeping `chosen` where it is
    // still offered.
    void fillFamilies(const QString& chosen);
    PlotValues tableValues() const;
    // The values of the rows [first, last) that hold a number, by name.
    PlotValues rowValues(int first, int last) const;
    // Keeps the values of the constants' rows for when their kind shows again.
    void saveConstantRows();
    // Shows `names` in the constants' rows at the top of the table, the kinetic constants of the
    // velocity of `step` where `kinetic`. A name takes the value it had, else the preset one,
    // else its `start` value (1 for a rate constant).
    void showConstantRows(const std::vector<std::string>& names, bool kinetic,
                          std::span<const double> start, const std::string& step);
    // Cleland's form of the velocity the step field names, derived once per text. Raises what
    // plottedClelandVelocity raises.
    const ClelandVelocity& clelandVelocity();

    QString refusal_;
    PlotValues presetValues_;
    QString presetVaried_;
    QString presetFamily_;
    MechanismGraph graph_;
    TransitionList transitions_;
    std::vector<ReactionStep> steps_;
    std::vector<std::string> species_;
    std::vector<std::string> stateNames_;
    QComboBox* kind_;
    QLineEdit* step_;
    QComboBox* varied_;
    QLineEdit* range_;
    QComboBox* family_;
    QLineEdit* familyValues_;
    QComboBox* constants_;
    QTableWidget* table_;
    QLabel* message_;
    QChartView* chartView_;
    QPushButton* exportButton_;
    // What the chart draws, for an export; nothing while the message says why there is no plot.
    std::optional<PlotData> plotted_;
    QString plottedTitle_;
    bool filling_ = false;
    // The preset values may choose the kinetic constants when the first mechanism is set.
    bool presetChoosesKind_ = false;
    std::vector<std::string> rateConstants_;
    // The first constantRows_ rows of the table are constants, of the velocity of
    // kineticRowsStep_ where rowsKinetic_.
    int constantRows_ = 0;
    bool rowsKinetic_ = false;
    std::string kineticRowsStep_;
    // The values of the kind of constants that the table does not show: the rate constants, and
    // the kinetic constants of the velocity of kineticValuesStep_.
    PlotValues rateValues_;
    PlotValues kineticValues_;
    std::string kineticValuesStep_;
    // Cleland's form of the velocity of clelandStep_, or why there is none.
    bool clelandKnown_ = false;
    std::string clelandStep_;
    std::unique_ptr<ClelandVelocity> cleland_;
    std::string clelandError_;
};

} // namespace lorimel
