// Drives the real window through one Run of a mechanism file and reports what it cost:
//
//   window-run FILE
//
// prints one line: the Run's seconds (Run pressed to the panels painted), the process's peak
// resident MB, the MB resident before the Run, the MB the Run added at its peak, the MB the
// memory check estimated for it, the script's MB, the seconds of Select All and Copy of the
// Equations panel, and the milliseconds of Ctrl+End in it (key to the panel painted). It draws
// on Qt's offscreen platform unless QT_QPA_PLATFORM or a display says otherwise.
#include "app/window_run.h"
#include "app/control_id.h"
#include "app/main_window.h"
#include "app/text_panel.h"
#include "session/workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in MB (VmRSS, VmHWM).
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    const std::string key = field + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::stod(line.substr(key.size())) / 1024;
    }
    return 0;
}

// Starts the peak resident size afresh from the current one.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void settle() {
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-run FILE\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    bool failed = false;
    lorimel::WindowDialogs dialogs{
        [&file] { return std::optional<QString>(file); }, [] { return std::optional<QString>(); },
        [&failed](const QString& message) {
            std::fprintf(stderr, "window-run: %s\n", message.toLocal8Bit().constData());
            failed = true;
        },
        [](QWidget*) {}};
    lorimel::Workspace workspace;
    lorimel::MainWindow window(workspace, dialogs);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle();
    using lorimel::ControlId;
    auto button = [&window](ControlId id) { return static_cast<QPushButton*>(window.control(id)); };
    button(ControlId::OpenButton)->click();
    settle();
    if (failed)
        return 1;

    const double before = statusMegabytes("VmRSS");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    button(ControlId::RunButton)->click();
    window.repaint();
    const double runSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double peak = statusMegabytes("VmHWM");
    if (failed)
        return 1;
    const std::optional<lorimel::RunMemoryEstimate> estimate =
        lorimel::estimateRunMemory(workspace);

    auto* equations = static_cast<lorimel::TextPanel*>(window.control(ControlId::EquationsPanel));
    const double scriptMegabytes = static_cast<double>(equations->bytes().size()) / (1 << 20);
    clock.restart();
    equations->selectAll();
    equations->copy();
    const double copySeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    equations->setFocus();
    settle();
    clock.restart();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(equations, &end);
    equations->viewport()->repaint();
    const double endMilliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    std::printf("%.3f %.1f %.1f %.2f %.2f %.1f %.3f %.1f\n", runSeconds, peak, before,
                peak - before, estimate ? static_cast<double>(estimate->total()) / (1 << 20) : -1.0,
                scriptMegabytes, copySeconds, endMilliseconds);
    return 0;
}
