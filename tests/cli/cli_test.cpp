// Runs build/lorimel-cli as a user would and compares its bytes and exit statuses.
#include "tests/common/case_name.h"
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace lorimel {
namespace {

// Covers the parts of lorimel-cli other than the rate law: the script, the texts of --show, saving
// with -o, --verify, and the messages for bad files and bad command lines. Parameterized suites
// compare the script with golden files, the shown texts with literals and the usage errors with a
// table. The CliTest cases build their own files in a temporary folder and look at what is left
// there after a run. Across them status 0 means success, 1 a file or memory problem and 2 a
// command line that makes no sense.
const QString sourceDir = QStringLiteral(LORIMEL_SOURCE_DIR);

// GoogleTest builds a new fixture for each test, so each one has its own empty folder, which is
// deleted with it. The two helpers name files in that same folder.
class CliTest : public testing::Test {
protected:
    // The file is closed on return, so the path handed back can go straight into runCli.
    QString write(const char* name, const QByteArray& content) {
        const QString path = dir_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // Only forms the name and creates nothing, which lets tests use it for targets that must not
    // exist yet. An empty name gives the folder itself.
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private:
    QTemporaryDir dir_;
};

class GoldenScript : public testing::TestWithParam<const char*> {};

TEST_P(GoldenScript, PrintedByteForByte) {
    const CliRun outcome = runCli({exampleFile(GetParam())});
    EXPECT_EQ(outcome.exitStatus, 0);
    // Only the cycle keeps the names k-1, k-2, k-3, which MATLAB cannot read.
    if (std::string_view(GetParam()) == "three_state_cycle")
        EXPECT_TRUE(outcome.err.startsWith("lorimel-cli: warning: MATLAB and Octave cannot run"));
    else
        EXPECT_EQ(outcome.err, QByteArray());
    EXPECT_EQ(outcome.out, readFile(sourceDir + QStringLiteral("/tests/golden/") +
                                    QLatin1String(GetParam()) + QStringLiteral(".script")));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenScript,
                         testing::Values("three_state_cycle", "michaelis_menten", "ordered_bi_bi",
                                         "ping_pong_bi_bi", "random_bi_bi", "random_ter_binding",
                                         "michaelis_menten_irreversible",
                                         "ordered_bi_bi_irreversible"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

// The name is passed to --show as it stands, so it must be one of the texts the program knows.
struct ShowCase {
    const char* name;
    QByteArray text;
};

class ShowText : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowText, PrintsThePanelText) {
    const CliRun outcome = runCli({QStringLiteral("--show"), QLatin1String(GetParam().name),
                                   exampleFile("three_state_cycle")});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.out, GetParam().text);

    // With -o the file holds the bytes printed, and nothing is printed.
    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("text.txt"));
    const CliRun toFile = runCli({QStringLiteral("--show"), QLatin1String(GetParam().name),
                                  QStringLiteral("-o"), saved, exampleFile("three_state_cycle")});
    EXPECT_EQ(toFile.exitStatus, 0);
    EXPECT_EQ(toFile.out, QByteArray());
    EXPECT_EQ(readFile(saved), GetParam().text);
}

// The cycle has the links 1-2, 1-3 and 2-3, numbered 1, 2 and 3. In the links text row 2 reads 1 0
// 3, since state 2 meets state 1 by link 1 and state 3 by link 3. The kinetic text holds the
// constant from the row's state to the column's: row 1 has k1 to state 2 and k-3 to state 3. A
// pattern joins all three states with two links, so there are three, one for each link left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShowText,
    testing::Values(ShowCase{"input",
                             "1 2 k1\r\n2 1 k-1\r\n2 3 k2\r\n3 2 k-2\r\n3 1 k3\r\n1 3 k-3\r\n"},
                    ShowCase{"links", "0 1 2 \r\n1 0 3 \r\n2 3 0 \r\n"},
                    ShowCase{"kinetic", "0 k1 k-3 \r\nk-1 0 k2 \r\nk3 k-2 0 \r\n"},
                    ShowCase{"count", "The Pattern List: 3"},
                    ShowCase{"patterns", "1 2 \r\n1 3 \r\n2 3 \r\n"}),
    CaseName());

TEST_F(CliTest, OutputSavesTheScriptAsTheWindowDoes) {
    // The target exists beforehand, so the run also has to replace a file and not only create one.
    const QString out = write("out.m", "an older file that is replaced");
    const CliRun outcome = runCli({QStringLiteral("-o"), out, exampleFile("ordered_bi_bi")});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.out + outcome.err, QByteArray());
    QByteArray expected =
        readFile(sourceDir + QStringLiteral("/tests/golden/ordered_bi_bi.script"));
    // Saving writes each line feed as \r\n, and the script's lines already end in \r\n, so the
    // file holds \r\r\n. Comparing with the golden text unchanged would fail.
    expected.replace("\r\n", "\r\r\n");
    EXPECT_EQ(readFile(out), expected);
    // --show script -o saves the same script.
    const QString shown = path("shown.m");
    EXPECT_EQ(runCli({QStringLiteral("--show"), QStringLiteral("script"), QStringLiteral("-o"),
                      shown, exampleFile("ordered_bi_bi")})
                  .exitStatus,
              0);
    EXPECT_EQ(readFile(shown), expected);

    // Bytes above 0x7F come back as they were in the mechanism file.
    const QString accented = write("accented.txt", "1 2 k\xE9\n2 1 b\n");
    EXPECT_EQ(runCli({QStringLiteral("--output"), out, accented}).exitStatus, 0);
    EXPECT_TRUE(readFile(out).contains("k\xE9 = K(1)\r\r\n"));
}

TEST_F(CliTest, VerifyReportGoesToTheOutputFile) {
    for (const char* route : {"", "--directed"}) {
        QStringList arguments{QStringLiteral("--verify"), exampleFile("ordered_bi_bi")};
        // An empty route means the default one and adds no argument; passing the empty string on
        // would give the program a second file name.
        if (*route != '\0')
            arguments.prepend(QLatin1String(route));
        const CliRun printed = runCli(arguments);
        const QString saved = path("report.txt");
        const CliRun toFile = runCli(QStringList{QStringLiteral("-o"), saved} + arguments);
        EXPECT_EQ(printed.exitStatus, 0) << route;
        EXPECT_EQ(toFile.exitStatus, 0) << route;
        EXPECT_TRUE(printed.out.endsWith("verified\n")) << route;
        EXPECT_EQ(toFile.out, QByteArray()) << route;
        // The report is saved byte for byte, without the extra carriage returns that a saved
        // script gets.
        EXPECT_EQ(readFile(saved), printed.out) << route;
    }
}

TEST_F(CliTest, FailedOutputLeavesTheOldFileAndSaysSo) {
    const QString blocker = write("not-a-folder", "keep");
    const QString old = write("old.m", "old script");
    QDir().mkpath(path("a-folder"));
    // A full disk: writes past 1000 bytes fail with EFBIG instead of ending the program.
    auto fullDisk = [] {
        // Going past the file size limit raises SIGXFSZ, which ends a process by default. Once it
        // is ignored, the write returns an error the program can report. Both the ignored signal
        // and the limit survive the exec, so setting them in the child before the program starts
        // is enough.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    struct Failure {
        const char* what;
        QString target;
        std::function<void()> childSetup;
    };
    // Three targets can never be opened as files. The fourth opens but runs out of room, which
    // works only while the script of random_bi_bi is longer than 1000 bytes; a smaller example
    // would be saved without error.
    for (const Failure& failure : {Failure{"parent is a file", blocker + "/out.m", {}},
                                   Failure{"missing folder", path("missing/out.m"), {}},
                                   Failure{"target is a folder", path("a-folder"), {}},
                                   Failure{"full disk", old, fullDisk}}) {
        // The usual time limit is spelled out only because the child setup is the argument after
        // it.
        const CliRun outcome =
            runCli({QStringLiteral("-o"), failure.target, exampleFile("random_bi_bi")},
                   cliTimeoutMs, failure.childSetup);
        EXPECT_EQ(outcome.exitStatus, 1) << failure.what;
        EXPECT_TRUE(outcome.err.startsWith("Invalid Output File\n"))
            << failure.what << ": " << outcome.err.constData();
    }
    EXPECT_EQ(readFile(blocker), QByteArray("keep"));
    // The full-disk run had this file as its target. The old script must still be whole, so a
    // write that breaks off may not have emptied or shortened it.
    EXPECT_EQ(readFile(old), QByteArray("old script"));
    // The folders leading to a target are not created on the way.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    EXPECT_TRUE(QFileInfo(path("a-folder")).isDir());
}

TEST_F(CliTest, ReadOnlyFolderRefusesOutput) {
    // Permission bits do not hold root back, so the save would succeed and the test would fail for
    // no fault of the program.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = path("read-only");
    QDir().mkpath(folder);
    // The execute bit stays so that the folder can still be entered; only creating a file in it is
    // refused.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const CliRun outcome = runCli({QStringLiteral("-o"), folder + QStringLiteral("/out.m"),
                                   exampleFile("three_state_cycle")});
    // Write permission comes back before the fixture deletes its folder, because entries cannot be
    // removed from a folder without it.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_TRUE(outcome.err.startsWith("Invalid Output File\n"));
}

// Two good lines come before the bad one, so the line number is put to the test, and no partial
// script may be printed for them.
TEST_F(CliTest, RejectedFileSaysWhichLineAndWhy) {
    const QString bad = write("mech.txt", "1 2 k1\n2 1 k2\na 2 k3\n");
    const CliRun outcome = runCli({bad});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.out, QByteArray());
    EXPECT_EQ(outcome.err, "Invalid Input File\n" + bad.toLocal8Bit() +
                               ":3: the from-state \"a\" is not a number\n");
}

// 2147483647 is the largest 32-bit signed integer. Tables sized by the highest state number could
// not be held, and adding one to it would overflow, so the file must be refused by message and not
// by a crash.
TEST_F(CliTest, HugeStateNumberIsRefusedNotFatal) {
    const CliRun outcome = runCli({write("huge.txt", "1 2147483647 k\n")});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_TRUE(outcome.err.startsWith("Invalid Input File\n")) << outcome.err.constData();
}

TEST_F(CliTest, RunTooLargeForMemorySaysHowManyPatterns) {
    // Joins each of the 780 pairs of 40 states in both directions, 1560 lines in all. By Cayley's
    // formula a complete graph of n states has n^(n-2) spanning trees. The count in the message is
    // far beyond 64 bits and must still be exact to the last digit.
    QByteArray complete;
    for (int a = 1; a <= 40; ++a)
        for (int b = a + 1; b <= 40; ++b)
            complete += QByteArray::number(a) + ' ' + QByteArray::number(b) + " k\n" +
                        QByteArray::number(b) + ' ' + QByteArray::number(a) + " j\n";
    const QString file = write("complete40.txt", complete);
    const CliRun outcome = runCli({file});
    EXPECT_EQ(outcome.exitStatus, 1);
    // 40^38 spanning trees.
    EXPECT_EQ(outcome.err, "Not Enough Memory\n" + file.toLocal8Bit() +
                               ": the mechanism has "
                               "7555786372591432341913600000000000000000000000000000000000000 "
                               "patterns, too many for this machine's memory\n");
    // The same file still opens and shows its links, because that text needs no patterns: the
    // refusal belongs to the run and not to the mechanism.
    EXPECT_EQ(runCli({QStringLiteral("--show"), QStringLiteral("links"), file}).exitStatus, 0);
}

TEST_F(CliTest, EmptyModelIsNoFileSelected) {
    const QString empty = write("empty.txt", "");
    CliRun outcome = runCli({empty});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.err,
              "No File Selected\n" + empty.toLocal8Bit() + ": the file holds no transitions\n");

    // A line whose state numbers are zero or negative adds no transition, so this file ends up
    // like the empty one.
    outcome = runCli({write("nonpositive.txt", "0 -1 k\n")});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_TRUE(outcome.err.startsWith("No File Selected\n"));

    // Open alone works on an empty file: its texts are empty.
    outcome = runCli({QStringLiteral("--show"), QStringLiteral("input"), empty});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.out, QByteArray());
}

TEST_F(CliTest, UnopenableFileIsNamed) {
    // The second path is the temporary folder itself: it exists but cannot be read as a file, and
    // must be named in the same way.
    for (const QString& missing : {path("missing.txt"), path("")}) {
        const CliRun outcome = runCli({missing});
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_TRUE(outcome.err.contains("cannot open the mechanism file \"" +
                                         missing.toLocal8Bit() + "\""))
            << outcome.err.constData();
    }
}

struct UsageCase {
    const char* name;
    QStringList arguments;
    int exitStatus;
    QByteArray outStart;
    QByteArray err; // the whole of it: a usage error is one line
};

class Usage : public testing::TestWithParam<UsageCase> {};

// Standard output is compared by its start, so the help text can grow without a change here, while
// standard error must match in full.
TEST_P(Usage, ExitsWithItsStatus) {
    const CliRun outcome = runCli(GetParam().arguments);
    EXPECT_EQ(outcome.exitStatus, GetParam().exitStatus);
    EXPECT_TRUE(outcome.out.startsWith(GetParam().outStart)) << outcome.out.constData();
    EXPECT_EQ(outcome.err, GetParam().err);
}

// The files a and b need not exist: these errors come from the arguments alone, before a file is
// opened. Unknown options are gathered into one message, with the plural when there are several.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Usage,
    testing::Values(
        UsageCase{
            "NoFile", {}, 2, "", "lorimel-cli: no mechanism file given; see lorimel-cli --help\n"},
        UsageCase{"TwoFiles",
                  {"a", "b"},
                  2,
                  "",
                  "lorimel-cli: give one mechanism file only; see lorimel-cli --help\n"},
        UsageCase{"UnknownOption",
                  {"--frobnicate", "a"},
                  2,
                  "",
                  "lorimel-cli: unknown option --frobnicate; see lorimel-cli --help\n"},
        UsageCase{"UnknownOptions",
                  {"--frobnicate", "-x", "a"},
                  2,
                  "",
                  "lorimel-cli: unknown options --frobnicate, -x; see lorimel-cli --help\n"},
        UsageCase{"MissingValue",
                  {"a", "--show"},
                  2,
                  "",
                  "lorimel-cli: missing value after '--show'; see lorimel-cli --help\n"},
        UsageCase{"UnknownText",
                  {"--show", "equations", "a"},
                  2,
                  "",
                  "lorimel-cli: unknown text \"equations\" for --show; see lorimel-cli --help\n"},
        UsageCase{"VerifyWithShow",
                  {"--verify", "--show", "links", "a"},
                  2,
                  "",
                  "lorimel-cli: --verify prints a report; it does not go with --show; see "
                  "lorimel-cli --help\n"},
        UsageCase{"Help", {"--help"}, 0, "Usage: ", ""},
        UsageCase{"Version", {"--version"}, 0, "lorimel-cli 1.1\n", ""}),
    CaseName());

} // namespace
} // namespace lorimel
