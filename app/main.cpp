#include "main_window.h"
#include "resources/resources.h"
#include "session/workspace.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Whether Qt has somewhere to open the window: an X or Wayland display, or a platform chosen by
// QT_QPA_PLATFORM, or a platform or display named on the command line (-platform, -display).
bool hasDisplay(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "-display") == 0)
            return true;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[]) {
    // Without a display Qt would abort with its platform message: say so in one line instead.
    if (!hasDisplay(argc, argv)) {
        std::fputs("lorimel: no display to open the window on (DISPLAY, WAYLAND_DISPLAY and "
                   "QT_QPA_PLATFORM are not set)\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // On X11 the application name is the window's class (WM_CLASS).
    const std::wstring_view className =
        lorimel::resources::loadString(lorimel::resources::classNameString);
    QApplication::setApplicationName(
        QString::fromWCharArray(className.data(), static_cast<qsizetype>(className.size())));
    QGuiApplication::setDesktopFileName(QStringLiteral("lorimel"));

    lorimel::Workspace workspace;
    lorimel::MainWindow window(workspace);
    window.show();
    return QApplication::exec();
}
