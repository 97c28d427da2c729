/*
 * Builds a dialog around the text of a notice, runs it modally and turns the way it ended into a
 * yes or no. The button for the complete equations has the accept role and is added only for an
 * incomplete notice; without it the buttons offer just a rejection.
 */
#include "run_notice_box.h"

#include "run_notice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lorimel {

namespace {

// Each byte becomes the character of the same code, so a name with bytes above 127 is shown and
// not rejected as malformed UTF-8.
QString fromBytes(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

RunNoticeBox::RunNoticeBox(const RunNotice& notice, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(fromBytes(runNoticeTitle(notice)));
    auto* rows = new QVBoxLayout(this);
    auto* text = new QLabel(fromBytes(runNoticeText(notice)), this);
    text->setObjectName(QStringLiteral("noticeText"));
    // Keeps a name with '<' or '&' in it from being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(420);
    rows->addWidget(text);
    auto* buttons = new QDialogButtonBox(this);
    if (notice.incomplete()) {
        complete_ = buttons->addButton(fromBytes(completeEquationsButtonText),
                                       QDialogButtonBox::AcceptRole);
        complete_->setDefault(true);
    }
    // The standard Close button has the reject role, so a click on it arrives as rejected().
    close_ = buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rows->addWidget(buttons);
}

bool showRunNoticeBox(const RunNotice& notice, QWidget* owner) {
    RunNoticeBox box(notice, owner);
    return box.exec() == QDialog::Accepted;
}

} // namespace lorimel
