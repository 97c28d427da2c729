#pragma once

#include "model/mechanism_graph.h"
#include "model/reaction_step.h"
#include "model/transition.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTimer;

namespace lorimel {

// What the Rate law page shows of one velocity, as lorimel-cli prints it.
struct RateLawPageText {
    QString velocity; // the selection it is of
    QString rateLaw;  // the MATLAB function, as --rate-law prints it
    // The kinetic parameters, as --parameters prints them, or why there are none.
    QString parameters;
    // The LaTeX forms: the rate law's align* and the table of constants with Cleland's form.
    // Either may be empty: a rate law too long to typeset, or no Cleland form.
    QString latexRateLaw;
    QString latexParameters;
    QString reason; // why nothing could be derived; then all the rest is empty
};

// The mechanism a velocity is derived from: its numbered lines over states 1..stateCount, its
// graph, its forms' names (state s's at s - 1, or empty) and the file's steps (or empty).
struct RateLawSource {
    TransitionList transitions;
    std::int32_t stateCount = 0;
    MechanismGraph graph;
    std::vector<std::string> stateNames;
    std::vector<ReactionStep> steps;
};

// Derives the rate law and kinetic parameters of the velocity `selection` names (selectSteps);
// an empty one stands for the plots' default velocity (defaultPlottedSelection). Never raises:
// a selection that does not fit, a mechanism too large, a bad rate field all end in `reason`.
RateLawPageText rateLawPageText(const RateLawSource& source, const std::string& selection);

// The viewer's Rate law page: the rate law and kinetic parameters of one velocity in read-only
// monospace text, with buttons that copy them as text or as LaTeX. It derives them only while
// it is shown, since a big mechanism takes a while: a change made while it is hidden waits.
class RateLawPanel : public QWidget {
    Q_OBJECT
public:
    explicit RateLawPanel(QWidget* parent = nullptr);

    // A newly loaded mechanism. A non-empty `refusal` is shown instead of any rate law (the file
    // reads otherwise than it is written). Until the first, the page says no mechanism is shown.
    void setMechanism(RateLawSource source, const QString& refusal);
    // The velocity to show, as the Plots page's "Velocity of" field names it.
    void setVelocity(const QString& selection);

    // For tests: what is shown, and the buttons.
    QString rateLawText() const;
    QString parametersText() const;
    QString message() const;
    QPushButton* copyTextButton() const { return copyText_; }
    QPushButton* copyLatexButton() const { return copyLatex_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Derives what is shown, if it is stale.
    void refresh();
    void markStale();

    RateLawSource source_;
    QString refusal_;
    QString velocity_;
    bool stale_ = true;
    RateLawPageText shown_;
    QTimer* editTimer_;
    QLabel* message_;
    QPlainTextEdit* rateLaw_;
    QPlainTextEdit* parameters_;
    QPushButton* copyText_;
    QPushButton* copyLatex_;
};

} // namespace lorimel
