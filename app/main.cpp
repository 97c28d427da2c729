/*
 * Starts the program: without a display it prints one line and returns 1, otherwise it opens the
 * main window on a new workspace and returns the event loop's result.
 */
#include "has_display.h"
#include "main_window.h"
#include "resources/resources.h"
#include "session/workspace.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (!lorimel::hasDisplay(argc, argv)) {
        std::fprintf(stderr, "lorimel: %s\n", lorimel::noDisplayProblem);
        return 1;
    }
    QApplication application(argc, argv);
    // On X11 the application name is the window's class (WM_CLASS).
    const std::wstring_view className =
        lorimel::resources::loadString(lorimel::resources::classNameString);
    QApplication::setApplicationName(
        QString::fromWCharArray(className.data(), static_cast<qsizetype>(className.size())));
    QGuiApplication::setDesktopFileName(QStringLiteral("lorimel"));

    // The window keeps a reference to the workspace, so the workspace is declared first and
    // destroyed last.
    lorimel::Workspace workspace;
    lorimel::MainWindow window(workspace);
    window.show();
    return QApplication::exec();
}
