/*
 * Turns one velocity of a mechanism into its rate law and kinetic parameters, as plain text and as
 * LaTeX, and shows the plain text in a page of the viewer. rateLawPageText does the deriving and
 * returns only strings; a caught exception becomes the page's reason. The widget holds the
 * mechanism, the refusal, the velocity and a stale flag. Its setters store the new input and raise
 * the flag, and refresh alone lowers it, derives and fills the views. A visible page refreshes at
 * once for a mechanism and after a typing pause for a velocity; a hidden one waits for its show
 * event.
 */
#include "rate_law_panel.h"

#include "expressions/byte_sink.h"
#include "expressions/printers/kinetic_parameters_code.h"
#include "expressions/printers/kinetic_parameters_text.h"
#include "expressions/printers/matlab_rate_law_printer.h"
#include "expressions/printers/rate_law_names.h"
#include "expressions/printers/rate_law_printer.h"
#include "model/rate_field.h"
#include "plots/plot_defaults.h"
#include "rate_law/file_rate_law.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace lorimel {

namespace {

// Typing a velocity changes the field at every key: the page derives it once typing pauses.
constexpr int typingPauseMilliseconds = 300;

QString text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Both parts, the rate law first, a blank line between them; an empty part is left out.
QString joined(const QString& first, const QString& second) {
    // The single newline makes a blank line because the first part is expected to end with its
    // own: "a\n" and "b" give "a\n\nb".
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char('\n') + second;
}

} // namespace

RateLawPageText rateLawPageText(const RateLawSource& source, const std::string& selection) {
    RateLawPageText page;
    try {
        // Read first, since the default selection, the rate law and the steps of the selection all
        // need the same variables.
        const RateVariables variables = readRateVariables(source.transitions);
        const std::string chosen =
            selection.empty()
                ? defaultPlottedSelection(source.graph, source.transitions, variables, source.steps)
                : selection;
        // The resolved selection is stored, so with an empty field the page still names the
        // default velocity it shows.
        page.velocity = text(chosen);
        const RateLaw law = fileRateLaw(
            source.transitions, source.stateCount, variables,
            selectSteps(chosen, source.graph, source.transitions, variables, source.steps),
            source.steps);
        const NamedMechanism named{source.stateNames, source.steps, source.transitions};
        std::string matlab;
        StringSink matlabSink(matlab);
        writeMatlabRateLaw(law, source.transitions, matlabSink, named);
        page.rateLaw = text(matlab);
        // Above this limit latexRateLaw stays empty while the plain text is kept, and the LaTeX of
        // the parameters may still be written below.
        if (latexTermCount(law) <= mostLatexTerms) {
            std::string latex;
            StringSink latexSink(latex);
            writeRateLaw(law, OutputLanguage::Latex, false, latexSink, named);
            page.latexRateLaw = text(latex);
        }
        const KineticParameters parameters = kineticParameters(law);
        // This is a result and not a failure: reason stays empty, so the rate law above it is
        // shown and can be copied.
        if (parameters.outcome == ParametersOutcome::NoForwardTerm) {
            // The words of lorimel-cli --parameters for the same velocity.
            page.parameters = text("The velocity of " + chosen +
                                   " has no forward term, so it has no V1: every term of its "
                                   "numerator is negative and it never runs forward; ask for the "
                                   "velocity the other way (a product's, or the step TO:FROM)\n");
        } else {
            page.parameters = text(kineticParametersText(law, parameters));
            if (!parameters.cleland.empty())
                page.latexParameters =
                    text(kineticParametersCode(law, parameters, OutputLanguage::Latex, false));
        }
    } catch (const std::bad_alloc& error) {
        // The page may be half filled when the exception comes, so it is emptied before the reason
        // is set. std::bad_alloc derives from std::exception, so this handler has to stand before
        // the general one.
        page = RateLawPageText{};
        page.reason = QStringLiteral("Not Enough Memory for the rate law: ") + text(error.what());
    } catch (const std::exception& error) {
        // A selection that does not fit, a bad rate field, too many rate constants.
        page = RateLawPageText{};
        page.reason = text(error.what());
    }
    return page;
}

RateLawPanel::RateLawPanel(QWidget* parent)
    : QWidget(parent), editTimer_(new QTimer(this)), message_(new QLabel),
      rateLaw_(new QPlainTextEdit), parameters_(new QPlainTextEdit),
      copyText_(new QPushButton(QStringLiteral("Copy as text"))),
      copyLatex_(new QPushButton(QStringLiteral("Copy as LaTeX"))) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QPlainTextEdit* view : {rateLaw_, parameters_}) {
        view->setReadOnly(true);
        view->setFont(fixed);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copyText_->setToolTip(QStringLiteral("The rate law and the kinetic parameters as shown"));
    copyLatex_->setToolTip(
        QStringLiteral("The rate law and Cleland's form for amsmath's align*, with the table of "
                       "constants"));

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(rateLaw_);
    splitter->addWidget(parameters_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyText_);
    buttons->addWidget(copyLatex_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Starting a running timer begins its wait anew, so keys at 0, 200 and 400 ms lead to one
    // derivation at about 700 ms.
    editTimer_->setSingleShot(true);
    editTimer_->setInterval(typingPauseMilliseconds);
    connect(editTimer_, &QTimer::timeout, this, &RateLawPanel::refresh);
    // Both buttons copy from shown_ and not from the views, which never hold the LaTeX forms.
    connect(copyText_, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(joined(shown_.rateLaw, shown_.parameters));
    });
    connect(copyLatex_, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(joined(shown_.latexRateLaw, shown_.latexParameters));
    });
    copyText_->setEnabled(false);
    copyLatex_->setEnabled(false);
}

// Unlike a typed velocity, a new mechanism is derived without a pause, and always counts as a
// change.
void RateLawPanel::setMechanism(RateLawSource source, const QString& refusal) {
    source_ = std::move(source);
    refusal_ = refusal;
    markStale();
}

void RateLawPanel::setVelocity(const QString& selection) {
    // An unchanged selection leaves the page as it is and starts no timer.
    if (selection == velocity_)
        return;
    velocity_ = selection;
    stale_ = true;
    if (isVisible())
        editTimer_->start();
}

void RateLawPanel::markStale() {
    stale_ = true;
    if (isVisible())
        refresh();
}

void RateLawPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void RateLawPanel::refresh() {
    // This run uses the newest velocity_, so a pause still running has nothing left to do.
    editTimer_->stop();
    if (!stale_)
        return;
    stale_ = false;
    // A refusal wins over any mechanism. A stateCount of 0 is that of a default source, before a
    // mechanism is set.
    if (!refusal_.isEmpty() || source_.stateCount == 0) {
        shown_ = RateLawPageText{};
        shown_.reason = refusal_.isEmpty() ? QStringLiteral("No mechanism is shown") : refusal_;
    } else {
        shown_ = rateLawPageText(source_, velocity_.toStdString());
    }
    message_->setText(shown_.reason.isEmpty()
                          ? QStringLiteral("The velocity of %1").arg(shown_.velocity)
                          : shown_.reason);
    rateLaw_->setPlainText(shown_.rateLaw);
    parameters_->setPlainText(shown_.parameters);
    copyText_->setEnabled(shown_.reason.isEmpty());
    // An empty reason is not enough here: a long rate law without a Cleland form has plain text
    // but no LaTeX to copy.
    copyLatex_->setEnabled(!shown_.latexRateLaw.isEmpty() || !shown_.latexParameters.isEmpty());
}

QString RateLawPanel::rateLawText() const {
    return rateLaw_->toPlainText();
}

QString RateLawPanel::parametersText() const {
    return parameters_->toPlainText();
}

QString RateLawPanel::message() const {
    return message_->text();
}

} // namespace lorimel
