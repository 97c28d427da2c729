#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace lorimel {

class DiagramView;
class PlotPanel;
class ViewedMechanism;

// The viewer: the diagram of a mechanism beside the lists of its patterns and directed trees
// (choosing an item highlights its arrows), and on a second page its plots. It follows the file on
// disk, so that it can sit beside an editor: a change reloads it, and a file that no longer reads
// keeps the last good picture with the error shown below it.
class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Shows the file and follows it; false when it could not be shown (the error is shown).
    bool openFile(const QString& path);

    // For tests: the lists, the status text and the SVG last shown.
    QListWidget* patternList() const { return patternList_; }
    QListWidget* treeList() const { return treeList_; }
    QString statusText() const;
    const QByteArray& shownSvg() const { return shownSvg_; }
    QTabWidget* sideTabs() const { return sideTabs_; }
    QTabWidget* pages() const { return pages_; }
    PlotPanel* plotPanel() const { return plotPanel_; }

signals:
    // After every load from disk, good or bad.
    void reloaded();

private:
    void reload();
    void fileChanged();
    void showItem(int row, QListWidget* list);
    void showMessage(const QString& text);
    void fillLists();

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
    PlotPanel* plotPanel_;
    QTabWidget* pages_;
    QLabel* status_;
    QByteArray shownSvg_;
};

} // namespace lorimel
