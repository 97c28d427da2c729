#pragma once

#include <QDialog>

class QPushButton;

namespace lorimel {

struct RunNotice;

// The notice after a Run: which steps are one way and that the equations are therefore
// incomplete, with a button for the complete ones, and the rate-constant names MATLAB cannot
// run with a spelling for each. Ends with result Accepted when the user asks for the complete
// equations, Rejected when the box is closed.
class RunNoticeBox : public QDialog {
    Q_OBJECT

public:
    RunNoticeBox(const RunNotice& notice, QWidget* owner);

    // The button for the complete equations, or nullptr when the equations are complete.
    QPushButton* completeEquationsButton() const { return complete_; }
    QPushButton* closeButton() const { return close_; }

private:
    QPushButton* complete_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Shows the notice modally over `owner`; returns whether the user asked for the complete
// equations.
bool showRunNoticeBox(const RunNotice& notice, QWidget* owner);

} // namespace lorimel
