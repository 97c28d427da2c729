#include "main_window.h"
#include "resources/resources.h"
#include "session/workspace.h"

#include <QApplication>

int main(int argc, char* argv[]) {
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
