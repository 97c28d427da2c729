#pragma once

#include "plots/plot_values.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace lorimel {

struct DiagramHighlight;
class DiagramView;
class FitPanel;
class PlotPanel;
class RateLawPanel;
class ViewedMechanism;

// The dialogs of the viewer's File menu, replaceable so that tests never wait on one. An empty
// answer is a cancel.
struct ViewerDialogs {
    std::function<std::optional<QString>()> chooseMechanism;
    // The file an export writes, .svg or .png; `title` names what is exported.
    std::function<std::optional<QString>(const QString& title)> chooseExportPath;
    std::function<void(const QString& message)> showError;
};

// The real ones: Qt's file dialogs and a warning box, owned by `owner`.
ViewerDialogs systemViewerDialogs(QWidget* owner);

// The viewer: the diagram of a mechanism beside the lists of its patterns, directed trees and
// cycles (choosing an item highlights its arrows; a cycle's fluxes show below its list), on a
// second page its plots, on a third the rate law and kinetic parameters of the velocity the
// plots draw, and on a fourth that velocity fitted to a table of initial rates. It follows the
// file on disk, so that it can sit beside an editor: a change reloads it, and a file that no
// longer reads keeps the last good picture with the error shown below it.
class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Shows the file and follows it; false when it could not be shown (the error is shown).
    bool openFile(const QString& path);

    // The values that the Plots page is preset with (--values): the Cycles tab takes its fluxes
    // at them, as the Plots page starts. Set before openFile.
    void presetValues(PlotValues values) { presetValues_ = std::move(values); }

    // Writes the diagram as it is shown (with the chosen item's arrows highlighted), or the plot
    // as it is drawn, to `path`: SVG or PNG by its extension. The file is replaced only once it
    // is whole. Returns why it could not be written, or nothing.
    std::optional<QString> exportDiagram(const QString& path) const;
    std::optional<QString> exportPlot(const QString& path) const;

    // For tests: the dialogs the File menu opens.
    void setDialogs(ViewerDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // For tests: the File menu's actions.
    QAction* openAction() const { return openAction_; }
    QAction* exportDiagramAction() const { return exportDiagramAction_; }
    QAction* exportPlotAction() const { return exportPlotAction_; }
    QAction* quitAction() const { return quitAction_; }

    // For tests: the lists, the status text and the SVG last shown.
    QListWidget* patternList() const { return patternList_; }
    QListWidget* treeList() const { return treeList_; }
    QListWidget* cycleList() const { return cycleList_; }
    // The line below the Cycles list: the chosen cycle's fluxes.
    QString cycleFluxText() const;
    QString statusText() const;
    const QByteArray& shownSvg() const { return shownSvg_; }
    QTabWidget* sideTabs() const { return sideTabs_; }
    QTabWidget* pages() const { return pages_; }
    PlotPanel* plotPanel() const { return plotPanel_; }
    RateLawPanel* rateLawPanel() const { return rateLawPanel_; }
    FitPanel* fitPanel() const { return fitPanel_; }

signals:
    // After every load from disk, good or bad.
    void reloaded();

private:
    void reload();
    void fileChanged();
    void showItem(int row, QListWidget* list);
    // The list of the side tab shown.
    QListWidget* shownList() const;
    void showCycleFluxes(int row);
    void showMessage(const QString& text);
    void fillLists();
    void buildFileMenu();
    // The File menu's Open and exports: a dialog, then the work, with any error shown.
    void chooseAndOpen();
    void chooseAndExport(const QString& title,
                         std::optional<QString> (ViewerWindow::*write)(const QString&) const);

    QString path_;
    std::unique_ptr<ViewedMechanism> viewed_;
    QFileSystemWatcher* watcher_;
    QTimer* reloadTimer_;
    QStackedWidget* diagramStack_;
    DiagramView* diagramView_;
    QLabel* diagramMessage_;
    QTabWidget* sideTabs_;
    QListWidget* patternList_;
    QListWidget* treeList_;
    QWidget* cyclePage_;
    QListWidget* cycleList_;
    QLabel* cycleFluxes_;
    PlotValues presetValues_;
    PlotPanel* plotPanel_;
    RateLawPanel* rateLawPanel_;
    FitPanel* fitPanel_ = nullptr;
    QTabWidget* pages_;
    QLabel* status_;
    QByteArray shownSvg_;
    std::unique_ptr<DiagramHighlight> shownHighlight_; // the arrows the diagram shows highlighted
    ViewerDialogs dialogs_;
    QAction* openAction_ = nullptr;
    QAction* exportDiagramAction_ = nullptr;
    QAction* exportPlotAction_ = nullptr;
    QAction* quitAction_ = nullptr;
};

} // namespace lorimel
