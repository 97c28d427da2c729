// lorimel-fit: fits the velocities of mechanisms to a table of initial rates and compares them.
#include "argument_bytes.h"
#include "fit_command.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const lorimel::cli::ParsedFitCommandLine parsed =
        lorimel::cli::parseFitCommandLine(lorimel::cli::argumentsKeepingBytes(argc, argv));
    if (!parsed.options) {
        std::FILE* stream = parsed.exitStatus == 0 ? stdout : stderr;
        std::fputs(parsed.message.toLocal8Bit().constData(), stream);
        return parsed.exitStatus;
    }
    return lorimel::cli::fitCommand(*parsed.options, stdout, stderr);
}
