#include "main_window.h"

#include "commands.h"
#include "resources/resources.h"
#include "run_notice.h"
#include "text_panel.h"
#include "window_layout.h"
#include "window_text.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <array>

namespace lorimel {

namespace {

QString fromWide(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// How long a window manager may take to frame the window anew.
constexpr int frameSettleMilliseconds = 100;
// Leaving full screen or maximised, a window manager may give the frame back in steps, the last
// long after the state changed and without moving or resizing the window (seen under load):
// the outer size is looked at again at these times after the change.
constexpr std::array<int, 4> stateSettleMilliseconds = {250, 500, 1000, 2000};

// The client area below the menu bar: the window background and the divider line.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Base));
        setPalette(colours);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(dividerX, 0, 1, dividerLength), Qt::black);
    }
};

TextPanel* makePanel(QWidget* parent) {
    auto* panel = new TextPanel(parent);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection stays shown, in its usual colours, when the panel loses the focus.
    QPalette colours = panel->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    panel->setPalette(colours);
    return panel;
}

// Labels and buttons break lines at "\r\n"; the widgets want a plain line feed.
QString displayText(std::wstring_view text) {
    QString shown = fromWide(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The character of a key press, whether or not the platform gave its text with Alt held.
char32_t typedCharacter(const QKeyEvent& event) {
    const QString typed = event.text();
    if (!typed.isEmpty())
        return typed.toUcs4().value(0);
    const int key = event.key();
    return key >= 0x20 && key < 0x7F ? static_cast<char32_t>(key) : U'\0';
}

} // namespace

MainWindow::MainWindow(Workspace& workspace, WindowDialogs dialogs)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                               Qt::WindowCloseButtonHint),
      workspace_(workspace), dialogs_(std::move(dialogs)) {
    setWindowTitle(fromWide(resources::loadString(resources::titleString)));
    setProperty("windowClass", fromWide(resources::loadString(resources::classNameString)));
    QIcon icon(QString::fromLatin1(resources::iconPath(resources::classIcon)));
    icon.addFile(QString::fromLatin1(resources::iconPath(resources::smallClassIcon)));
    setWindowIcon(icon);
    // The window itself takes the keyboard focus, so that its accelerators work.
    setFocusPolicy(Qt::StrongFocus);

    createMenu();
    auto* canvas = new Canvas(this);
    setCentralWidget(canvas);
    createControls(canvas);
    fitOuterSize();
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::createMenu() {
    for (const resources::MenuPopup& popup : resources::menu) {
        QMenu* shown = menuBar()->addMenu(fromWide(popup.text));
        for (const resources::MenuItem& item : popup.items) {
            QAction* action = shown->addAction(fromWide(item.text));
            action->setData(item.command);
            connect(action, &QAction::triggered, this,
                    [this, command = item.command] { routeCommand(command); });
        }
    }
}

void MainWindow::createControls(QWidget* canvas) {
    for (const ControlRow& row : controlTable) {
        QWidget* widget = nullptr;
        switch (row.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(fromWide(row.text), canvas);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this,
                    [this, id = row.id] { routeCommand(static_cast<int>(id)); });
            widget = button;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(fromWide(row.text), canvas);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(row.placement == LabelPlacement::TopLeft
                                    ? Qt::AlignLeft | Qt::AlignTop
                                    : Qt::AlignLeft | Qt::AlignVCenter);
            widget = label;
            break;
        }
        case ControlKind::Panel:
            widget = makePanel(canvas);
            break;
        }
        widget->setProperty("controlId", static_cast<int>(row.id));
        widget->setGeometry(row.left, row.top, row.width, row.height);
        controls_.emplace(row.id, widget);
        // A panel holds its text itself, once.
        if (row.kind != ControlKind::Panel)
            texts_.emplace(row.id, std::wstring(row.text));
    }
}

bool MainWindow::isEnlarged() const {
    return isMaximized() || isFullScreen();
}

// The window has its fixed outer size unless it is maximised or full screen. Qt sizes the area
// inside the frame, and the frame's size is known only once the window manager has framed the
// window, so the inner size follows each move and resize until the outer size is right.
void MainWindow::fitOuterSize() {
    if (isEnlarged() || isMinimized())
        return;
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    const QSize frame(outer.width() - inner.width(), outer.height() - inner.height());
    const QSize wanted(windowOuterWidth - frame.width(), windowOuterHeight - frame.height());
    bool changed = true;
    if (minimumSize() != wanted || maximumSize() != wanted)
        setFixedSize(wanted);
    else if (size() != wanted)
        resize(wanted); // the window manager sized it otherwise: back to the fixed size
    else
        changed = false;
    // The window manager may change the frame after this without moving or resizing the
    // window (when it leaves full screen, say): look again once it has had time to.
    if (changed)
        QTimer::singleShot(frameSettleMilliseconds, this, [this] { fitOuterSize(); });
    // A window manager offers to maximise only a window it may resize: the window itself
    // keeps its one size, but tells the window manager it may grow.
    if (QWindow* shown = windowHandle())
        shown->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        fitOuterSize();
        break;
    case QEvent::WindowActivate:
        // An activated window has the keyboard focus itself, not one of its controls.
        setFocus(Qt::ActiveWindowFocusReason);
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        // Maximised, the window may grow to the screen; the controls keep their places.
        if (isEnlarged()) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            fitOuterSize();
            for (const int delay : stateSettleMilliseconds)
                QTimer::singleShot(delay, this, [this] { fitOuterSize(); });
        }
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key a control did not take arrives here as well; the accelerators only count while
    // the window itself has the focus.
    if (event->modifiers().testFlag(Qt::AltModifier) && QApplication::focusWidget() == this) {
        if (const std::optional<int> command =
                resources::acceleratorCommand(typedCharacter(*event))) {
            routeCommand(*command);
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

// The Tab key does not move the focus between the controls.
bool MainWindow::focusNextPrevChild(bool) {
    return false;
}

void MainWindow::routeCommand(int command) {
    switch (command) {
    case static_cast<int>(ControlId::RunButton):
        runCommand(*this, workspace_);
        break;
    case static_cast<int>(ControlId::OpenButton):
        openCommand(*this, workspace_);
        break;
    case static_cast<int>(ControlId::SaveButton):
        saveCommand(*this);
        break;
    case resources::aboutCommand:
        dialogs_.showAbout(this);
        break;
    case resources::exitCommand:
        close();
        break;
    default:
        break;
    }
}

QWidget* MainWindow::control(ControlId id) const {
    return controls_.at(id);
}

void MainWindow::setText(ControlId id, std::wstring_view text) {
    QWidget* widget = controls_.at(id);
    if (auto* panel = qobject_cast<TextPanel*>(widget)) {
        panel->setBytes(textBytes(text));
        return;
    }
    std::wstring& kept = texts_[id];
    kept.assign(text);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(displayText(kept));
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(displayText(kept));
}

std::wstring MainWindow::text(ControlId id) const {
    if (auto* panel = qobject_cast<TextPanel*>(controls_.at(id)))
        return widenBytes(panel->bytes());
    return texts_.at(id);
}

void MainWindow::setPanelBytes(ControlId id, std::string bytes) {
    if (auto* panel = qobject_cast<TextPanel*>(controls_.at(id)))
        panel->setBytes(std::move(bytes));
    else
        WindowOperations::setPanelBytes(id, std::move(bytes));
}

std::string MainWindow::panelBytes(ControlId id) const {
    if (auto* panel = qobject_cast<TextPanel*>(controls_.at(id)))
        return panel->bytes();
    return WindowOperations::panelBytes(id);
}

void MainWindow::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The window does not answer while a Run computes: the cursor must reach the screen
        // before it starts.
        QGuiApplication::sync();
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool MainWindow::showRunNotice(const RunNotice& notice) {
    return dialogs_.showRunNotice && dialogs_.showRunNotice(notice, this);
}

void MainWindow::showError(std::wstring_view message) {
    dialogs_.showError(fromWide(message));
}

std::optional<QString> MainWindow::chooseInputPath() {
    return dialogs_.chooseInputPath();
}

std::optional<QString> MainWindow::chooseOutputPath() {
    return dialogs_.chooseOutputPath();
}

} // namespace lorimel
