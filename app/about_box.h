#pragma once

#include <QDialog>

namespace lorimel {

// The About box: the program's name and version, its makers and the year, and an OK button.
// OK ends it with result 1; Esc and the close box with result 2.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* owner);

    void reject() override;
};

} // namespace lorimel
