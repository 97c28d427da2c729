#pragma once

// Runs one of the built programs, lorimel-cli or lorimel-view, as a user would from a shell.
#include "byte_array_printer.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace lorimel {

struct CliRun {
    int exitStatus = -1; // -1 when a signal ended it or it did not finish
    QByteArray out;
    QByteArray err;
};

constexpr int cliTimeoutMs = 60000;

// Runs LORIMEL_PROGRAM_DIR/`program` with `arguments` and nothing on its standard input, in
// `environment` (the test's own by default). `childSetup` runs in the child before the program
// starts (resource limits). A run that does not finish within `timeoutMs` fails the test and
// is killed.
inline CliRun
runBuiltProgram(const QString& program, const QStringList& arguments, int timeoutMs = cliTimeoutMs,
                const std::function<void()>& childSetup = {},
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(QStringLiteral(LORIMEL_PROGRAM_DIR "/") + program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << program.toStdString() << " did not finish within " << timeoutMs
                      << " ms: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline CliRun runCli(const QStringList& arguments, int timeoutMs = cliTimeoutMs,
                     const std::function<void()>& childSetup = {}) {
    return runBuiltProgram(QStringLiteral("lorimel-cli"), arguments, timeoutMs, childSetup);
}

} // namespace lorimel
