// lorimel-cli: the derivation of the window's Open and Run, for scripts and batch work.
#include "cli_options.h"
#include "derive_command.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const lorimel::cli::ParsedCommandLine parsed =
        lorimel::cli::parseCommandLine(QCoreApplication::arguments());
    if (!parsed.options) {
        std::FILE* stream = parsed.exitStatus == 0 ? stdout : stderr;
        std::fputs(parsed.message.toLocal8Bit().constData(), stream);
        return parsed.exitStatus;
    }
    return lorimel::cli::deriveCommand(*parsed.options, stdout, stderr);
}
