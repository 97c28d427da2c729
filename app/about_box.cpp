/*
 * Builds the dialog from a resource template whose rectangles are in dialog units. The constructor
 * measures the font once, converts each rectangle to pixels with that one base and places the
 * child widgets by hand, with no layout to move them later. Each child has the dialog as its Qt
 * parent, which deletes it. OK and reject() both end in done() with a button id from the
 * resources.
 */
#include "about_box.h"

#include "dialog_units.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace lorimel {

namespace {

QRect toRect(resources::DialogRect rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

QLabel* addLine(QWidget* box, std::wstring_view text, QRect place) {
    auto* line = new QLabel(QString::fromStdWString(std::wstring(text)), box);
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setGeometry(place);
    return line;
}

} // namespace

AboutBox::AboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    const resources::AboutBoxTemplate& layout = resources::aboutBox;
    setWindowTitle(QString::fromStdWString(std::wstring(layout.caption)));
    setProperty("resourceId", resources::aboutDialog);

    // Dialog units scale with the font the box draws in, as the window system's dialogs do.
    const QFontMetrics metrics(font());
    // With letters 364 pixels wide in all and a height of 16, the base is (364 + 26) / 52 = 7 by
    // 16, so 10 units across become (70 + 2) / 4 = 18 pixels.
    const DialogBaseUnits base =
        dialogBaseUnits(metrics.horizontalAdvance(
                            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                        metrics.height());
    const auto pixels = [base](resources::DialogRect units) {
        return toRect(dialogRectToPixels(units, base));
    };

    // Only the template's size is used here; its left and top don't position the dialog.
    setFixedSize(pixels(layout.size).size());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconPlace"));
    const QRect iconPlace = pixels(layout.iconPlace);
    icon->setGeometry(iconPlace);
    // The smaller value counts in each direction: a place of 20 by 40 asks for a pixmap of 20 by
    // 32.
    icon->setPixmap(QIcon(QString::fromLatin1(resources::iconPath(resources::classIcon)))
                        .pixmap(iconPlace.size().boundedTo(QSize(32, 32))));

    addLine(this, layout.versionText, pixels(layout.versionLine))
        ->setObjectName(QStringLiteral("versionLine"));
    addLine(this, layout.makerText, pixels(layout.makerLine))
        ->setObjectName(QStringLiteral("makerLine"));
    addLine(this, layout.yearText, pixels(layout.yearLine))
        ->setObjectName(QStringLiteral("yearLine"));

    auto* ok = new QPushButton(QString::fromStdWString(std::wstring(layout.okText)), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setProperty("controlId", resources::okButton);
    ok->setGeometry(pixels(layout.okButtonPlace));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(resources::okButton); });
}

// QDialog sends both Esc and a close through reject(), whose own version would end with result 0.
void AboutBox::reject() {
    done(resources::cancelButton);
}

} // namespace lorimel
