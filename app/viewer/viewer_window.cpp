/*
 * Runs the viewer's main window: it loads a mechanism file, draws its diagram beside lists of
 * patterns, trees and cycles, and feeds the plot, rate law and fit pages. openFile sets the path
 * and its watches, and reload does the loading, both then and after each settled change on disk. A
 * good load replaces viewed_, which the lists, the highlights and the diagram export read; a
 * failed one leaves it as it was. The chosen row of the shown list decides shownHighlight_, which
 * the screen and the exported diagram share. The step field of the plot page drives the velocity
 * of the other two pages.
 */
#include "viewer_window.h"

#include "cycle_flux_line.h"
#include "cycles/cycle_fluxes.h"
#include "diagram/diagram_highlight.h"
#include "diagram/graphviz_diagram.h"
#include "diagram_view.h"
#include "fit_panel.h"
#include "plot_panel.h"
#include "rate_law_panel.h"
#include "viewed_mechanism.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lorimel {

namespace {

// Editors write a file in several steps, or replace it; the reload waits for them to finish.
constexpr int settleMilliseconds = 150;

// Whether `path` names an SVG file (true) or a PNG image (false), by its extension; nothing for
// any other.
std::optional<bool> svgByExtension(const QString& path) {
    // Only what follows the last dot counts, in either case: "scheme.v2.SVG" is an SVG file and
    // "scheme.svg.bak" is neither.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return true;
    if (suffix == QLatin1String("png"))
        return false;
    return std::nullopt;
}

// The platform's keys for `key`, or `fallback` where it has none (the offscreen platform has no
// Quit key, for instance).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, QKeyCombination fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys.push_back(QKeySequence(fallback));
    return keys;
}

// Writes `bytes` to `path` through a QSaveFile, so that the old file is replaced only once the
// new one is whole. Returns why it failed, or nothing.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The tests run left to right, so commit is reached only after every byte was taken. If it is
    // not reached, the QSaveFile drops its temporary file and the old file at the path stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    return std::nullopt;
}

QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An item's line in its list.
const std::string& itemText(const HighlightedItem& item) {
    return item.text;
}
// The cycles are listed from plain strings; this overload lets the one fill in fillLists serve
// them as well as the highlighted items.
const std::string& itemText(const std::string& text) {
    return text;
}

} // namespace

// The window reaches its dialogs through these callables, so others can stand in for them. Each
// keeps the bare owner pointer, so the owner must outlive them. Qt returns an empty path when the
// user cancels, which becomes nothing here.
ViewerDialogs systemViewerDialogs(QWidget* owner) {
    ViewerDialogs dialogs;
    dialogs.chooseMechanism = [owner]() -> std::optional<QString> {
        const QString path =
            QFileDialog::getOpenFileName(owner, QStringLiteral("Open Mechanism"), QString(),
                                         QStringLiteral("Mechanism files (*.txt);;All files (*)"));
        return path.isEmpty() ? std::nullopt : std::optional(path);
    };
    dialogs.chooseExportPath = [owner](const QString& title) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(
            owner, title, QString(), QStringLiteral("SVG picture (*.svg);;PNG image (*.png)"));
        return path.isEmpty() ? std::nullopt : std::optional(path);
    };
    dialogs.showError = [owner](const QString& message) {
        QMessageBox::warning(owner, QStringLiteral("Lorimel Viewer"), message);
    };
    return dialogs;
}

// The widgets are made without a parent and get one when they are added to a tab, splitter,
// layout, stack or status bar, so Qt deletes them with the window. The watcher and the timer go
// into no container and take the window as parent directly.
ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent), watcher_(new QFileSystemWatcher(this)), reloadTimer_(new QTimer(this)),
      diagramStack_(new QStackedWidget), diagramView_(new DiagramView), diagramMessage_(new QLabel),
      sideTabs_(new QTabWidget), patternList_(new QListWidget), treeList_(new QListWidget),
      cyclePage_(new QWidget), cycleList_(new QListWidget), cycleFluxes_(new QLabel),
      plotPanel_(new PlotPanel), rateLawPanel_(new RateLawPanel), pages_(new QTabWidget),
      status_(new QLabel), shownHighlight_(std::make_unique<DiagramHighlight>()) {
    setWindowTitle(QStringLiteral("Lorimel Viewer"));
    diagramMessage_->setAlignment(Qt::AlignCenter);
    diagramMessage_->setWordWrap(true);
    diagramStack_->addWidget(diagramView_);
    diagramStack_->addWidget(diagramMessage_);

    sideTabs_->addTab(patternList_, QStringLiteral("Patterns"));
    sideTabs_->addTab(treeList_, QStringLiteral("Trees"));
    auto* cycleLayout = new QVBoxLayout(cyclePage_);
    cycleLayout->setContentsMargins(0, 0, 0, 0);
    cycleLayout->addWidget(cycleList_, 1);
    cycleLayout->addWidget(cycleFluxes_);
    cycleFluxes_->setWordWrap(true);
    cycleFluxes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sideTabs_->addTab(cyclePage_, QStringLiteral("Cycles"));
    // The side keeps the width of all three tabs rather than scrolling them out of sight.
    sideTabs_->setUsesScrollButtons(false);
    auto* splitter = new QSplitter;
    splitter->addWidget(diagramStack_);
    splitter->addWidget(sideTabs_);
    // Extra width is shared three parts to the diagram and one to the lists.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    pages_->addTab(splitter, QStringLiteral("Diagram"));
    pages_->addTab(plotPanel_, QStringLiteral("Plots"));
    pages_->addTab(rateLawPanel_, QStringLiteral("Rate law"));
    fitPanel_ = new FitPanel;
    pages_->addTab(fitPanel_, QStringLiteral("Fit"));
    setCentralWidget(pages_);
    statusBar()->addWidget(status_, 1);
    resize(1000, 640);
    dialogs_ = systemViewerDialogs(this);
    buildFileMenu();

    // Each connection hands over its own list, since a row number alone does not say whether it
    // counts patterns, trees or cycles.
    for (QListWidget* list : {patternList_, treeList_, cycleList_})
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list](int row) { showItem(row, list); });
    // Switching lists shows the chosen item of the other list, or the plain diagram.
    connect(sideTabs_, &QTabWidget::currentChanged, this, [this](int) {
        if (QListWidget* list = shownList())
            showItem(list->currentRow(), list);
    });
    // The changes of one save come as several signals: they make one reload.
    reloadTimer_->setSingleShot(true);
    // Each further signal restarts the wait: signals at 0 and 100 ms make one reload at about 250
    // ms.
    reloadTimer_->setInterval(settleMilliseconds);
    connect(reloadTimer_, &QTimer::timeout, this, [this] {
        reload();
        emit reloaded();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ViewerWindow::fileChanged);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ViewerWindow::fileChanged);
    // The Rate law page shows the velocity the plots draw.
    connect(plotPanel_->stepEdit(), &QLineEdit::textChanged, rateLawPanel_,
            &RateLawPanel::setVelocity);
    // So does the Fit page.
    connect(plotPanel_->stepEdit(), &QLineEdit::textChanged, fitPanel_, &FitPanel::setStep);
}

// Defined here, where ViewedMechanism and DiagramHighlight are complete types, as deleting the
// objects held by viewed_ and shownHighlight_ requires.
ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::buildFileMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    openAction_ = file->addAction(QStringLiteral("&Open..."), this, &ViewerWindow::chooseAndOpen);
    openAction_->setShortcuts(standardKeys(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    exportDiagramAction_ = file->addAction(QStringLiteral("Export &Diagram..."), this, [this] {
        chooseAndExport(QStringLiteral("Export Diagram"), &ViewerWindow::exportDiagram);
    });
    exportDiagramAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportPlotAction_ = file->addAction(QStringLiteral("Export &Plot..."), this, [this] {
        chooseAndExport(QStringLiteral("Export Plot"), &ViewerWindow::exportPlot);
    });
    exportPlotAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    file->addSeparator();
    quitAction_ = file->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
    quitAction_->setShortcuts(standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    // The button on the plot page triggers the menu action, so both take the same path through the
    // dialog and the error message.
    connect(plotPanel_->exportButton(), &QPushButton::clicked, exportPlotAction_,
            &QAction::trigger);
}

void ViewerWindow::chooseAndOpen() {
    if (const std::optional<QString> path = dialogs_.chooseMechanism())
        openFile(*path);
}

// Asks for a path and passes it to `write`, one of the two const export methods, which returns an
// error text or nothing. An error goes to a dialog and a success to the status line; a cancelled
// dialog changes neither.
void ViewerWindow::chooseAndExport(const QString& title,
                                   std::optional<QString> (ViewerWindow::*write)(const QString&)
                                       const) {
    const std::optional<QString> path = dialogs_.chooseExportPath(title);
    if (!path)
        return;
    if (const std::optional<QString> error = (this->*write)(*path))
        dialogs_.showError(*error);
    else
        status_->setText(QStringLiteral("Exported %1").arg(QFileInfo(*path).fileName()));
}

std::optional<QString> ViewerWindow::exportDiagram(const QString& path) const {
    if (!viewed_)
        return QStringLiteral("No diagram to export: no mechanism is shown");
    // The extension is settled before anything is drawn, so an unsuitable name costs no rendering
    // and writes no file.
    const std::optional<bool> svg = svgByExtension(path);
    if (!svg)
        return QStringLiteral("A diagram is exported as .svg or .png, not \"%1\"")
            .arg(QFileInfo(path).fileName());
    try {
        // The picture is rendered anew from the diagram with the highlight now on screen, so a
        // chosen pattern, tree or cycle is marked in the exported file too.
        const std::string picture = renderDiagram(
            viewed_->diagram(), *svg ? DiagramFormat::Svg : DiagramFormat::Png, *shownHighlight_);
        return writeWholeFile(path, QByteArray(picture.data(), qsizetype(picture.size())));
    } catch (const std::exception& error) {
        return QStringLiteral("Cannot draw the diagram: ") + fromBytes(error.what());
    }
}

std::optional<QString> ViewerWindow::exportPlot(const QString& path) const {
    const std::optional<bool> svg = svgByExtension(path);
    if (!svg)
        return QStringLiteral("A plot is exported as .svg or .png, not \"%1\"")
            .arg(QFileInfo(path).fileName());
    // Nothing comes back when there is no plot, and the panel's own message then gives the reason.
    const std::optional<QByteArray> picture = plotPanel_->plotPicture(*svg);
    if (!picture)
        return QStringLiteral("No plot to export: ") + plotPanel_->message();
    return writeWholeFile(path, *picture);
}

// Makes `path` the viewed file and returns whether it is shown. The watches of the previous file
// go first, or its changes would keep causing reloads. The lists are tested for being empty
// because Qt warns when removePaths is given none.
bool ViewerWindow::openFile(const QString& path) {
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    // Kept absolute so that later reloads do not depend on the working directory, and so that
    // fileChanged can look the same string up among the watched files.
    path_ = QFileInfo(path).absoluteFilePath();
    // Dropped before the load: otherwise a failed open would keep the previous file's mechanism
    // and report it as the last good version of this one.
    viewed_.reset();
    // The watches are set before the file is read, so a change made during the load still brings a
    // reload.
    watcher_->addPath(QFileInfo(path_).absolutePath());
    watcher_->addPath(path_);
    reload();
    return viewed_ != nullptr;
}

QString ViewerWindow::statusText() const {
    return status_->text();
}

QString ViewerWindow::cycleFluxText() const {
    return cycleFluxes_->text();
}

void ViewerWindow::fileChanged() {
    // An editor that saves by replacing the file takes the watched file away: watch the new
    // one. The folder is watched too, for a file that comes back after it was removed.
    if (QFileInfo::exists(path_) && !watcher_->files().contains(path_))
        watcher_->addPath(path_);
    // A change to any entry of the watched folder also ends here, so the reload may find the file
    // just as it was.
    reloadTimer_->start();
}

void ViewerWindow::reload() {
    const QString name = QFileInfo(path_).fileName();
    try {
        // Loaded into a local first: if load throws, viewed_ still holds the earlier mechanism.
        auto loaded = std::make_unique<ViewedMechanism>(ViewedMechanism::load(path_));
        viewed_ = std::move(loaded);
    } catch (const MechanismNotShown& error) {
        QString message = fromBytes(error.what()).replace(QLatin1Char('\n'), QStringLiteral(": "));
        status_->setText(
            name + QStringLiteral(": ") + message +
            (viewed_ ? QStringLiteral(" (the last good version is shown)") : QString()));
        // With an earlier version loaded, its diagram stays on screen and only the status line
        // tells of the error.
        if (!viewed_)
            showMessage(fromBytes(error.what()));
        // Nothing below runs after a failure, so the lists and pages are not refilled from a file
        // that could not be read.
        return;
    }
    setWindowTitle(name + QStringLiteral(" - Lorimel Viewer"));
    // A note on the patterns takes the place of their count, and a "+" follows the number of trees
    // when the list was cut, as in "2000+".
    status_->setText(QStringLiteral("%1: %2 states, %3 links, %4 patterns, %5 trees listed")
                         .arg(name)
                         .arg(viewed_->diagram().states.size())
                         .arg(viewed_->diagram().linkCount)
                         .arg(viewed_->patternsNote().empty()
                                  ? QString::number(viewed_->patternCount())
                                  : fromBytes(viewed_->patternsNote()))
                         .arg(QString::number(viewed_->trees().size()) +
                              (viewed_->treesCut() ? QStringLiteral("+") : QString())));
    if (!viewed_->cyclesNote().empty())
        status_->setText(status_->text() + QStringLiteral(", ") + fromBytes(viewed_->cyclesNote()));
    // A misread file is drawn as it reads, so that the mistake shows; its plots are refused.
    const Misreadings& misreadings = viewed_->misreadings();
    // Stays empty for a file without misreadings, and passing it on empty then lifts a refusal
    // left by an earlier load.
    QString rateLawRefusal;
    if (!misreadings.empty()) {
        const QString found = fromBytes(misreadingLines(misreadings));
        // QString(found) makes a copy because replace works in place: the status line needs one
        // line, while the messages for the pages keep their line breaks.
        status_->setText(status_->text() + QStringLiteral("; warning: ") +
                         QString(found).replace(QLatin1Char('\n'), QStringLiteral("; ")));
        plotPanel_->refusePlots(QStringLiteral("No plot: the file reads otherwise than it is "
                                               "written, so its rate law would be wrong.\n") +
                                found);
        rateLawRefusal = QStringLiteral("No rate law: the file reads otherwise than it is "
                                        "written, so its rate law would be wrong.\n") +
                         found;
    } else {
        plotPanel_->refusePlots(QString());
    }
    fillLists();
    plotPanel_->setStateNames(viewed_->text().stateNames);
    plotPanel_->setMechanism(viewed_->workspace().mechanismGraph,
                             viewed_->workspace().transitionList, viewed_->steps());
    const Workspace& workspace = viewed_->workspace();
    // The velocity goes in before the mechanism. A visible page derives at once in setMechanism,
    // which also stops the pause that setVelocity may have started, so one load derives once and
    // with the right velocity.
    rateLawPanel_->setVelocity(plotPanel_->stepEdit()->text());
    rateLawPanel_->setMechanism(
        RateLawSource{workspace.transitionList,
                      static_cast<std::int32_t>(workspace.kineticMatrix.size()),
                      workspace.mechanismGraph, viewed_->text().stateNames, viewed_->steps()},
        rateLawRefusal);
    fitPanel_->refuse(rateLawRefusal);
    fitPanel_->setStep(plotPanel_->stepEdit()->text());
    fitPanel_->setMechanism(workspace.mechanismGraph, workspace.transitionList, viewed_->steps());
}

// Needs a loaded mechanism in viewed_. It refills all three lists and then draws the diagram once
// for the list that is shown.
void ViewerWindow::fillLists() {
    // The rows chosen before a reload stay chosen where they still exist.
    const int patternRow = patternList_->currentRow();
    const int treeRow = treeList_->currentRow();
    const int cycleRow = cycleList_->currentRow();
    auto fill = [](QListWidget* list, const auto& items, int row) {
        // Without the blocker, clear and setCurrentRow would emit currentRowChanged and each would
        // run showItem, rendering the diagram for rows that are about to change.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const auto& item : items)
            list->addItem(fromBytes(itemText(item)));
        // Rows are kept by number and not by content: row 7 stays chosen in a list of 8 or more,
        // and in a list of 5 no row is chosen.
        if (row >= 0 && row < list->count())
            list->setCurrentRow(row);
    };
    fill(patternList_, viewed_->patterns(), patternRow);
    fill(treeList_, viewed_->trees(), treeRow);
    fill(cycleList_, viewed_->cycleTexts(), cycleRow);
    // showItem fills the line below the Cycles list when that list is shown.
    QListWidget* list = shownList();
    // With another tab in front showItem does not touch this line, which would go on describing
    // the previous mechanism.
    if (list != cycleList_)
        showCycleFluxes(cycleList_->currentRow());
    // Called directly because the signals were blocked above. A row of -1 draws the diagram
    // without a highlight.
    showItem(list ? list->currentRow() : -1, list);
}

// The Cycles tab holds a page with a list and a label, so it is mapped to its list by hand; the
// other tabs are lists themselves. The result is null when no tab is current.
QListWidget* ViewerWindow::shownList() const {
    QWidget* shown = sideTabs_->currentWidget();
    return shown == cyclePage_ ? cycleList_ : qobject_cast<QListWidget*>(shown);
}

// Fills the line below the Cycles list for `row`, where -1 means that none is chosen. It uses
// viewed_ without a test, so callers must have a mechanism loaded: showItem checks for one, and
// fillLists runs only after a good load.
void ViewerWindow::showCycleFluxes(int row) {
    const std::vector<Cycle>& cycles = viewed_->cycles();
    if (row < 0 || static_cast<std::size_t>(row) >= cycles.size()) {
        cycleFluxes_->setText(cycles.empty() ? QStringLiteral("The mechanism has no cycles")
                                             : QStringLiteral("Choose a cycle for its fluxes"));
        return;
    }
    if (!viewed_->misreadings().empty()) {
        cycleFluxes_->setText(QStringLiteral("No fluxes: the file reads otherwise than it is "
                                             "written, so its rates would be wrong"));
        return;
    }
    // Only the chosen cycle is evaluated: its flux diagrams and D cost a few determinants.
    const Workspace& workspace = viewed_->workspace();
    // The fluxes are those at the starting rates built from the preset values. A failure to build
    // the rates or to evaluate the cycle becomes the text of the line, and the diagram is still
    // drawn.
    try {
        const LinkRates rates = startingLinkRates(
            workspace.mechanismGraph, workspace.transitionList, viewed_->steps(), presetValues_);
        const CycleFluxes fluxes = evaluateCycles(workspace.mechanismGraph, rates,
                                                  {cycles[static_cast<std::size_t>(row)]});
        cycleFluxes_->setText(cycleFluxLine(fluxes));
    } catch (const std::exception& error) {
        cycleFluxes_->setText(QStringLiteral("No fluxes: ") + fromBytes(error.what()));
    }
}

void ViewerWindow::showItem(int row, QListWidget* list) {
    if (!viewed_)
        return;
    // Stays null for the cycle list and for a null list; a null list then falls through to an
    // empty highlight.
    const std::vector<HighlightedItem>* items = list == patternList_ ? &viewed_->patterns()
                                                : list == treeList_  ? &viewed_->trees()
                                                                     : nullptr;
    // A row of -1 turns into a huge index here, so each use below tests row >= 0 before the index.
    const auto index = static_cast<std::size_t>(row);
    if (list == cycleList_) {
        showCycleFluxes(row);
        *shownHighlight_ = row >= 0 && index < viewed_->cycles().size()
                               ? cycleHighlight(viewed_->cycles()[index])
                               : DiagramHighlight();
    } else {
        *shownHighlight_ = items && row >= 0 && index < items->size() ? (*items)[index].highlight
                                                                      : DiagramHighlight();
    }
    // The highlight was stored in the member before the drawing, so an export uses it even when
    // the view cannot show the picture.
    const DiagramHighlight& highlight = *shownHighlight_;
    try {
        const std::string svg = renderDiagram(viewed_->diagram(), DiagramFormat::Svg, highlight);
        shownSvg_ = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
        // A successful draw also brings the diagram back in front of a message shown earlier.
        if (diagramView_->show(shownSvg_))
            diagramStack_->setCurrentWidget(diagramView_);
        else
            showMessage(QStringLiteral("Qt SVG cannot read the diagram"));
    } catch (const std::exception& error) {
        showMessage(fromBytes(error.what()));
    }
}

// Puts the text in the diagram's place, where it stays until a later draw succeeds.
void ViewerWindow::showMessage(const QString& text) {
    diagramMessage_->setText(text);
    diagramStack_->setCurrentWidget(diagramMessage_);
}

} // namespace lorimel
