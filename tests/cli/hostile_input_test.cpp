// Hostile mechanism files through lorimel-cli: each ends with its defined message or result,
// within a bounded time and memory, and never with a crash.
#include "tests/common/case_name.h"
#include "tests/common/hostile_mechanisms.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace lorimel {
namespace {

// Generous bounds: a run that needs more has lost control of its input.
constexpr int timeLimitMs = 120000;
constexpr long memoryLimitKiB = 4L * 1024 * 1024;

class HostileInput : public testing::TestWithParam<HostileMechanism> {};

TEST_P(HostileInput, EndsWithItsDefinedResult) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray content = GetParam().content();
        ASSERT_EQ(file.write(content), content.size());
    }
    QProcess process;
    process.start(QStringLiteral(LORIMEL_PROGRAM_DIR "/lorimel-cli"), {path});
    process.closeWriteChannel();
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Read as it comes, so that a large script cannot fill the pipe and stall the program.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
        out += process.readAllStandardOutput();
        if (clock.elapsed() > timeLimitMs) {
            process.kill();
            process.waitForFinished();
            FAIL() << "still running after " << timeLimitMs << " ms";
        }
    }
    out += process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();

    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "crashed";
    const HostileOutcome outcome = GetParam().outcome;
    EXPECT_EQ(process.exitCode(), outcome == HostileOutcome::Script ? 0 : 1)
        << err.left(500).constData();
    const QByteArray firstLine = outcome == HostileOutcome::InvalidInputFile
                                     ? "Invalid Input File\n"
                                 : outcome == HostileOutcome::NoFileSelected ? "No File Selected\n"
                                                                             : "";
    EXPECT_TRUE(err.startsWith(firstLine)) << err.left(500).constData();
    EXPECT_TRUE(out.contains(GetParam().scriptContains));

    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, memoryLimitKiB);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileInput, testing::ValuesIn(hostileMechanisms()), CaseName());

} // namespace
} // namespace lorimel
