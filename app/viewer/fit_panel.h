#pragma once

#include "model/mechanism_graph.h"
#include "model/reaction_step.h"
#include "model/transition.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lorimel {

struct RateData;

// The viewer's Fit page: a table of initial rates (as lorimel-fit reads it) with the
// mechanism's velocity fitted through it (v against [X], or 1/v against 1/[X] as Plot chooses),
// the residuals below, and lorimel-fit's report of the
// fit beside them. Every change refits; what cannot be fitted is said above the charts.
class FitPanel : public QWidget {
    Q_OBJECT
public:
    explicit FitPanel(QWidget* parent = nullptr);
    ~FitPanel() override;

    // A newly loaded mechanism: its velocity is fitted to the table loaded, if any.
    void setMechanism(const MechanismGraph& graph, const TransitionList& transitions,
                      std::vector<ReactionStep> steps = {});
    // The velocity fitted, as the Plots page names it; empty for the first product.
    void setStep(const QString& step);
    // Why the mechanism set next cannot be fitted (a file that reads otherwise than it is
    // written); empty: it is fitted.
    void refuse(const QString& reason);
    // Reads the table at `path` and fits it; false, with message() saying why, where it cannot
    // be read.
    bool openData(const QString& path);

    // The dialog Open Data... asks for the table with; replaceable so that tests never wait on
    // one. Nothing is a cancel.
    void setDataChooser(std::function<std::optional<QString>()> chooser) {
        chooseData_ = std::move(chooser);
    }

    // For tests: the fields, the charts, the report and the message.
    QPushButton* openDataButton() const { return openButton_; }
    QComboBox* variedBox() const { return varied_; }
    // Plot: 0 the velocity plot, 1 the double-reciprocal plot.
    QComboBox* plotBox() const { return plotKind_; }
    QChartView* velocityView() const { return velocityView_; }
    QChartView* residualView() const { return residualView_; }
    QString reportText() const;
    QString message() const;

private:
    void refit();

    MechanismGraph graph_;
    TransitionList transitions_;
    std::vector<ReactionStep> steps_;
    QString step_;
    QString refusal_;
    QString dataPath_;
    std::unique_ptr<RateData> data_;
    std::function<std::optional<QString>()> chooseData_;
    QLineEdit* dataEdit_;
    QPushButton* openButton_;
    QComboBox* varied_;
    QComboBox* plotKind_;
    QLabel* message_;
    QChartView* velocityView_;
    QChartView* residualView_;
    QPlainTextEdit* report_;
};

} // namespace lorimel
