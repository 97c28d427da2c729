// lorimel-view: the diagram of a mechanism, its patterns and trees, following the file on disk.
#include "viewer_window.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorimel-view"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the diagram of a mechanism beside its patterns and directed trees, "
                       "and reloads it whenever the file changes."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The mechanism file."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fputs(qPrintable(QStringLiteral("lorimel-view: give one mechanism file\n\n") +
                              parser.helpText()),
                   stderr);
        return 2;
    }
    lorimel::ViewerWindow window;
    window.openFile(parser.positionalArguments().front());
    window.show();
    return QApplication::exec();
}
