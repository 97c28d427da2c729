#pragma once

#include "control_id.h"
#include "window_dialogs.h"
#include "window_operations.h"

#include <QMainWindow>

#include <map>
#include <string>

class QKeyEvent;

namespace lorimel {

struct Workspace;

// The program's one window: the controls of the layout table below the menu bar, the divider,
// the File and Help menus and the About accelerators. It routes each command id to its
// command and gives the commands the texts of its controls.
class MainWindow : public QMainWindow, public WindowOperations {
    Q_OBJECT

public:
    explicit MainWindow(Workspace& workspace, WindowDialogs dialogs = systemDialogs());

    // Runs the command with this id: 0 Run, 1 Open, 15 Save, 104 About, 105 Exit. Other ids
    // change nothing.
    void routeCommand(int command);

    // The control with this id.
    QWidget* control(ControlId id) const;

    void setText(ControlId control, std::wstring_view text) override;
    std::wstring text(ControlId control) const override;
    void showError(std::wstring_view message) override;
    std::optional<QString> chooseInputPath() override;
    std::optional<QString> chooseOutputPath() override;
    void setPanelBytes(ControlId control, std::string bytes) override;
    std::string panelBytes(ControlId control) const override;
    void setBusy(bool busy) override;
    bool showRunNotice(const RunNotice& notice) override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createMenu();
    void createControls(QWidget* canvas);
    void fitOuterSize();
    bool isEnlarged() const;

    Workspace& workspace_;
    WindowDialogs dialogs_;
    std::map<ControlId, QWidget*> controls_;
    // The texts of the labels and buttons as the commands set them; the widgets show them
    // with plain line feeds. The panels hold their texts themselves.
    std::map<ControlId, std::wstring> texts_;
    bool busy_ = false;
};

} // namespace lorimel
