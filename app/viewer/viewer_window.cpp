#include "viewer_window.h"

#include "diagram/graphviz_diagram.h"
#include "diagram_view.h"
#include "plot_panel.h"
#include "viewed_mechanism.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace lorimel {

namespace {

// Editors write a file in several steps, or replace it; the reload waits for them to finish.
constexpr int settleMilliseconds = 150;

QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent), watcher_(new QFileSystemWatcher(this)), reloadTimer_(new QTimer(this)),
      diagramStack_(new QStackedWidget), diagramView_(new DiagramView), diagramMessage_(new QLabel),
      sideTabs_(new QTabWidget), patternList_(new QListWidget), treeList_(new QListWidget),
      plotPanel_(new PlotPanel), pages_(new QTabWidget), status_(new QLabel) {
    setWindowTitle(QStringLiteral("Lorimel Viewer"));
    diagramMessage_->setAlignment(Qt::AlignCenter);
    diagramMessage_->setWordWrap(true);
    diagramStack_->addWidget(diagramView_);
    diagramStack_->addWidget(diagramMessage_);

    sideTabs_->addTab(patternList_, QStringLiteral("Patterns"));
    sideTabs_->addTab(treeList_, QStringLiteral("Trees"));
    auto* splitter = new QSplitter;
    splitter->addWidget(diagramStack_);
    splitter->addWidget(sideTabs_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    pages_->addTab(splitter, QStringLiteral("Diagram"));
    pages_->addTab(plotPanel_, QStringLiteral("Plots"));
    setCentralWidget(pages_);
    statusBar()->addWidget(status_, 1);
    resize(1000, 640);

    for (QListWidget* list : {patternList_, treeList_})
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list](int row) { showItem(row, list); });
    // Switching lists shows the chosen item of the other list, or the plain diagram.
    connect(sideTabs_, &QTabWidget::currentChanged, this, [this](int) {
        auto* list = qobject_cast<QListWidget*>(sideTabs_->currentWidget());
        if (list)
            showItem(list->currentRow(), list);
    });
    // The changes of one save come as several signals: they make one reload.
    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(settleMilliseconds);
    connect(reloadTimer_, &QTimer::timeout, this, [this] {
        reload();
        emit reloaded();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ViewerWindow::fileChanged);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ViewerWindow::fileChanged);
}

ViewerWindow::~ViewerWindow() = default;

bool ViewerWindow::openFile(const QString& path) {
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    path_ = QFileInfo(path).absoluteFilePath();
    viewed_.reset();
    watcher_->addPath(QFileInfo(path_).absolutePath());
    watcher_->addPath(path_);
    reload();
    return viewed_ != nullptr;
}

QString ViewerWindow::statusText() const {
    return status_->text();
}

void ViewerWindow::fileChanged() {
    // An editor that saves by replacing the file takes the watched file away: watch the new
    // one. The folder is watched too, for a file that comes back after it was removed.
    if (QFileInfo::exists(path_) && !watcher_->files().contains(path_))
        watcher_->addPath(path_);
    reloadTimer_->start();
}

void ViewerWindow::reload() {
    const QString name = QFileInfo(path_).fileName();
    try {
        auto loaded = std::make_unique<ViewedMechanism>(ViewedMechanism::load(path_));
        viewed_ = std::move(loaded);
    } catch (const MechanismNotShown& error) {
        QString message = fromBytes(error.what()).replace(QLatin1Char('\n'), QStringLiteral(": "));
        status_->setText(
            name + QStringLiteral(": ") + message +
            (viewed_ ? QStringLiteral(" (the last good version is shown)") : QString()));
        if (!viewed_)
            showMessage(fromBytes(error.what()));
        return;
    }
    setWindowTitle(name + QStringLiteral(" - Lorimel Viewer"));
    status_->setText(QStringLiteral("%1: %2 states, %3 links, %4 patterns, %5 trees listed")
                         .arg(name)
                         .arg(viewed_->diagram().states.size())
                         .arg(viewed_->diagram().linkCount)
                         .arg(viewed_->patternsNote().empty()
                                  ? QString::number(viewed_->patternCount())
                                  : fromBytes(viewed_->patternsNote()))
                         .arg(QString::number(viewed_->trees().size()) +
                              (viewed_->treesCut() ? QStringLiteral("+") : QString())));
    // A misread file is drawn as it reads, so that the mistake shows; its plots are refused.
    const Misreadings& misreadings = viewed_->misreadings();
    if (!misreadings.empty()) {
        const QString found = fromBytes(misreadingLines(misreadings));
        status_->setText(status_->text() + QStringLiteral("; warning: ") +
                         QString(found).replace(QLatin1Char('\n'), QStringLiteral("; ")));
        plotPanel_->refusePlots(QStringLiteral("No plot: the file reads otherwise than it is "
                                               "written, so its rate law would be wrong.\n") +
                                found);
    } else {
        plotPanel_->refusePlots(QString());
    }
    fillLists();
    plotPanel_->setMechanism(viewed_->workspace().mechanismGraph,
                             viewed_->workspace().transitionList);
}

void ViewerWindow::fillLists() {
    // The rows chosen before a reload stay chosen where they still exist.
    const int patternRow = patternList_->currentRow();
    const int treeRow = treeList_->currentRow();
    auto fill = [](QListWidget* list, const std::vector<HighlightedItem>& items, int row) {
        const QSignalBlocker blocker(list);
        list->clear();
        for (const HighlightedItem& item : items)
            list->addItem(fromBytes(item.text));
        if (row >= 0 && row < list->count())
            list->setCurrentRow(row);
    };
    fill(patternList_, viewed_->patterns(), patternRow);
    fill(treeList_, viewed_->trees(), treeRow);
    auto* list = qobject_cast<QListWidget*>(sideTabs_->currentWidget());
    showItem(list ? list->currentRow() : -1, list);
}

void ViewerWindow::showItem(int row, QListWidget* list) {
    if (!viewed_)
        return;
    const std::vector<HighlightedItem>* items = list == patternList_ ? &viewed_->patterns()
                                                : list == treeList_  ? &viewed_->trees()
                                                                     : nullptr;
    const DiagramHighlight none;
    const DiagramHighlight& highlight =
        items && row >= 0 && static_cast<std::size_t>(row) < items->size()
            ? (*items)[static_cast<std::size_t>(row)].highlight
            : none;
    try {
        const std::string svg = renderDiagram(viewed_->diagram(), DiagramFormat::Svg, highlight);
        shownSvg_ = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
        if (diagramView_->show(shownSvg_))
            diagramStack_->setCurrentWidget(diagramView_);
        else
            showMessage(QStringLiteral("Qt SVG cannot read the diagram"));
    } catch (const std::exception& error) {
        showMessage(fromBytes(error.what()));
    }
}

void ViewerWindow::showMessage(const QString& text) {
    diagramMessage_->setText(text);
    diagramStack_->setCurrentWidget(diagramMessage_);
}

} // namespace lorimel
