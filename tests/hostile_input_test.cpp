// Hostile mechanism files through lorimel-cli: each ends with its defined message or result,
// within a bounded time and memory, and never with a crash.
#include "case_name.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <random>

namespace lorimel {
namespace {

// Generous bounds: a run that needs more has lost control of its input.
constexpr int timeLimitMs = 120000;
// Linux reports ru_maxrss in KiB, so the limit uses that unit: 4 * 1024 * 1024 KiB is 4 GiB.
constexpr long memoryLimitKiB = 4L * 1024 * 1024;

// The fixed seed yields the same bytes on every run, so a failure can be repeated.
QByteArray noise(std::size_t bytes) {
    std::minstd_rand random(7);
    QByteArray data(static_cast<qsizetype>(bytes), '\0');
    for (char& byte : data)
        byte = static_cast<char>(random() & 0xFF);
    return data;
}

// Reserving the final size avoids regrowth: 500000 copies of a 12-byte text take 6000000 bytes.
QByteArray repeated(const QByteArray& line, int times) {
    QByteArray data;
    data.reserve(line.size() * times);
    for (int k = 0; k < times; ++k)
        data += line;
    return data;
}

struct HostileCase {
    const char* name;
    // A function rather than the bytes, so that a 50 MiB input is built only inside the test that
    // uses it.
    std::function<QByteArray()> content;
    int exitStatus;
    QByteArray errStart; // the first line of stderr
    QByteArray outContains;
};

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsWithItsDefinedResult) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    {
        // The inner block ends the life of the file object, which flushes and closes it before the
        // program opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray content = GetParam().content();
        ASSERT_EQ(file.write(content), content.size());
    }
    QProcess process;
    process.start(QStringLiteral(LORIMEL_PROGRAM_DIR "/lorimel-cli"), {path});
    // With its standard input closed, the program meets end of file there instead of waiting for
    // text.
    process.closeWriteChannel();
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Read as it comes, so that a large script cannot fill the pipe and stall the program.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
        out += process.readAllStandardOutput();
        if (clock.elapsed() > timeLimitMs) {
            // The wait after the kill lets the process end before its QProcess and the temporary
            // folder are destroyed.
            process.kill();
            process.waitForFinished();
            FAIL() << "still running after " << timeLimitMs << " ms";
        }
    }
    // Output that came between the last read in the loop and the exit is still buffered and
    // belongs to the result.
    out += process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();

    // The exit code means something only after a normal exit, so this check stops the test first.
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "crashed";
    EXPECT_EQ(process.exitCode(), GetParam().exitStatus) << err.left(500).constData();
    EXPECT_TRUE(err.startsWith(GetParam().errStart)) << err.left(500).constData();
    EXPECT_TRUE(out.contains(GetParam().outContains));

    // RUSAGE_CHILDREN covers children that have ended and been waited for, and ru_maxrss is that
    // of the largest one. When one test process runs several cases, a later case therefore also
    // sees the peak of an earlier one.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, memoryLimitKiB);
}

// NulBytes passes its length, 15, because construction from a plain literal would stop at the
// first NUL; the expected output shows the names a and c, each cut at its NUL. In CtrlZInTheMiddle
// the literal is split so that the escape \x1A does not run on into the digit 3.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileInput,
    testing::Values(
        HostileCase{"BinaryNoise", [] { return noise(1 << 20); }, 1, "Invalid Input File\n", ""},
        HostileCase{"FiftyMegabytesOneLine", [] { return QByteArray(50 << 20, 'x'); }, 1,
                    "Invalid Input File\n", ""},
        HostileCase{"MillionLines", [] { return repeated("1 2 k\n2 1 j\n", 500000); }, 0, "",
                    "E(1) = (j+j+j+j"},
        HostileCase{"NulBytes", [] { return QByteArray("1 2 a\0b\n2 1 c\0\n", 15); }, 0, "",
                    "a = K(1)\r\nc = K(2)\r\n"},
        HostileCase{"CtrlZInTheMiddle", [] { return QByteArray("1 2 k1\n2 1 k2\x1A" "3 1 k3\n"); },
                    0, "", "E(1) = k2;\r\nE(2) = k1;"},
        HostileCase{"HugeStateNumber", [] { return QByteArray("99999999999999 1 k\n"); }, 1,
                    "Invalid Input File\n", ""},
        HostileCase{"NegativeStatesOnly", [] { return QByteArray("-5 -7 k\n0 -1 j\n"); }, 1,
                    "No File Selected\n", ""},
        HostileCase{"LargestStateAlone", [] { return QByteArray("2147483647 2147483647 k\n"); },
                    1, "Invalid Input File\n", ""},
        HostileCase{"LargestStateAndState1", [] { return QByteArray("1 2147483647 k\n"); }, 1,
                    "Invalid Input File\n", ""}),
    CaseName());

} // namespace
} // namespace lorimel
