#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace lorimel {

struct RunNotice;

// The modal boxes the main window opens, replaceable so that tests never wait on a dialog.
struct WindowDialogs {
    std::function<std::optional<QString>()> chooseInputPath;
    std::function<std::optional<QString>()> chooseOutputPath;
    std::function<void(const QString& message)> showError;
    std::function<void(QWidget* owner)> showAbout;
    // The notice after a Run; answers whether the user asked for the complete equations.
    // Without one there is no notice.
    std::function<bool(const RunNotice& notice, QWidget* owner)> showRunNotice = {};
};

// The real ones: Qt's file dialogs, a message box and the About box. The file dialogs and the
// error box have no owner window.
WindowDialogs systemDialogs();

} // namespace lorimel
