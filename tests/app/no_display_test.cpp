// The window programs started without a display (no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM): lorimel-view's help, usage errors and plot to a file run as ever, and a
// window that cannot open is refused in one line with exit status 1, never by Qt's abort.
#include "tests/common/case_name.h"
#include "tests/common/cli_run.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace lorimel {
namespace {

// The environment without a display: the variables removed, or set to nothing, which names none
// either.
QProcessEnvironment withoutDisplay(bool setEmpty) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (setEmpty)
            environment.insert(QLatin1String(name), QString());
        else
            environment.remove(QLatin1String(name));
    }
    return environment;
}

// Arguments name files by these words, which the test puts in its own folder.
constexpr const char* mechanismWord = "MECHANISM";
constexpr const char* valuesWord = "VALUES";
constexpr const char* pictureWord = "PICTURE";

struct NoDisplayCase {
    const char* name;
    const char* program;
    std::vector<const char*> arguments;
    int exitStatus;
    const char* out; // the start of the standard output
    const char* err; // all of the standard error, when `errStart` is empty
    // Or the start of the standard error; nullptr: only that it holds no message of Qt's
    // platform (the offscreen plot may warn of the environment).
    const char* errStart = "";
    bool writesPicture = false; // whether the picture file is there after the run
    bool setEmpty = false;      // the variables set to nothing rather than removed
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, RunsOrSaysWhyInOneLine) {
    const NoDisplayCase& test = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mechanism = dir.filePath(QStringLiteral("mechanism.txt"));
    const QString values = dir.filePath(QStringLiteral("values.txt"));
    const QString picture = dir.filePath(QStringLiteral("plot.svg"));
    for (const auto& [path, bytes] : {std::pair{mechanism, "1 2 k1*A\n2 1 k2\n2 3 k3\n3 1 k4\n"},
                                      std::pair{values, "k1 = 1\nk2 = 1\nk3 = 2\nk4 = 1\n"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList arguments;
    for (const char* argument : test.arguments) {
        const std::string word = argument;
        arguments << (word == mechanismWord ? mechanism
                      : word == valuesWord  ? values
                      : word == pictureWord ? picture
                                            : QString::fromUtf8(argument));
    }

    const CliRun run = runBuiltProgram(QString::fromLatin1(test.program), arguments, cliTimeoutMs,
                                       {}, withoutDisplay(test.setEmpty));
    EXPECT_EQ(run.exitStatus, test.exitStatus) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(test.out)) << run.out.toStdString();
    if (test.errStart == nullptr)
        EXPECT_FALSE(run.err.contains("platform plugin")) << run.err.toStdString();
    else if (*test.errStart == '\0')
        EXPECT_EQ(run.err, QByteArray(test.err));
    else
        EXPECT_TRUE(run.err.startsWith(test.errStart)) << run.err.toStdString();
    EXPECT_EQ(QFile::exists(picture), test.writesPicture);
    if (test.writesPicture) {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("<svg"));
    }
}

const char* const noViewerWindow = "lorimel-view: no display to open the window on (DISPLAY, "
                                   "WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set)\n";

const char* const noMainWindow = "lorimel: no display to open the window on (DISPLAY, "
                                 "WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set)\n";

INSTANTIATE_TEST_SUITE_P(
    Programs, NoDisplay,
    ::testing::Values(
        NoDisplayCase{"ViewerHelp", "lorimel-view", {"--help"}, 0, "Usage: ", ""},
        NoDisplayCase{"ViewerShortHelp", "lorimel-view", {"-h"}, 0, "Usage: ", ""},
        NoDisplayCase{"ViewerUnknownOption",
                      "lorimel-view",
                      {"--bogus"},
                      2,
                      "",
                      "lorimel-view: unknown option --bogus; see lorimel-view --help\n"},
        NoDisplayCase{"ViewerNoFile",
                      "lorimel-view",
                      {},
                      2,
                      "",
                      "lorimel-view: give one mechanism file; see lorimel-view --help\n"},
        NoDisplayCase{"ViewerPlot",
                      "lorimel-view",
                      {"--plot", "velocity", "--step", "2:3", "--values", valuesWord, "-o",
                       pictureWord, mechanismWord},
                      0,
                      "",
                      "",
                      nullptr,
                      true},
        NoDisplayCase{"ViewerPlotJoinedKind",
                      "lorimel-view",
                      {"--plot=reciprocal", "--step", "2:3", "--values", valuesWord, "-o",
                       pictureWord, mechanismWord},
                      0,
                      "",
                      "",
                      nullptr,
                      true},
        NoDisplayCase{"ViewerWindow", "lorimel-view", {mechanismWord}, 1, "", noViewerWindow},
        NoDisplayCase{"ViewerWindowWithPlotValues",
                      "lorimel-view",
                      {"--values", valuesWord, mechanismWord},
                      1,
                      "",
                      noViewerWindow},
        NoDisplayCase{"ViewerWindowEmptyVariables",
                      "lorimel-view",
                      {mechanismWord},
                      1,
                      "",
                      noViewerWindow,
                      "",
                      false,
                      true},
        NoDisplayCase{"MainWindow", "lorimel", {}, 1, "", noMainWindow},
        NoDisplayCase{
            "MainWindowEmptyVariables", "lorimel", {}, 1, "", noMainWindow, "", false, true}),
    CaseName());

} // namespace
} // namespace lorimel
