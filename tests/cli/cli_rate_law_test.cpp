// lorimel-cli --rate-law as a user runs it: the golden rate laws, --verify, and every error with
// its exit status and nothing written.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

// Starts lorimel-cli through runCli for each case and compares its exit status, standard output
// and standard error with the expected bytes. The golden cases check one rate law in four runs:
// printed, verified, and both again through -o. The CliRateLawTest cases write small mechanisms
// into a temporary folder, or take an example, and pin the refusals: status 1 for a bad input or
// output file, 2 for a request that does not fit. The last test starts the program through
// QProcess itself, because it wants only the head of a very long output.
const QString sourceDir = QStringLiteral(LORIMEL_SOURCE_DIR);

// The rate-law mechanisms, named as their golden rate laws are.
QString rateLawExample(const char* name) {
    return exampleFile(QStringLiteral("rate_laws/") + QLatin1String(name));
}

// The example name serves three times: as the mechanism under rate_laws/, as the stem of the
// golden .m file and as the test's name, so it may hold only letters, digits and underscores. The
// step goes to --rate-law as it stands, either a species such as P or state pairs such as 5:1,6:1.
struct GoldenCase {
    const char* example;
    const char* step;
};

class GoldenRateLaw : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRateLaw, PrintedByteForByteAndVerified) {
    const GoldenCase& c = GetParam();
    const CliRun printed =
        runCli({QStringLiteral("--rate-law"), QLatin1String(c.step), rateLawExample(c.example)});
    EXPECT_EQ(printed.exitStatus, 0);
    EXPECT_EQ(printed.err, QByteArray());
    EXPECT_EQ(printed.out, readFile(sourceDir + QStringLiteral("/tests/golden/rate_laws/") +
                                    QLatin1String(c.example) + QStringLiteral(".m")));
    // The comparison above would still pass if the golden file and the output both held carriage
    // returns. This pins the rate law to plain line feeds, whereas the script printed without
    // --rate-law ends its lines with \r\n.
    EXPECT_FALSE(printed.out.contains('\r'));

    const CliRun verified = runCli({QStringLiteral("--rate-law"), QLatin1String(c.step),
                                    QStringLiteral("--verify"), rateLawExample(c.example)});
    EXPECT_EQ(verified.exitStatus, 0) << verified.out.constData();
    EXPECT_TRUE(verified.out.endsWith("\nverified\n"));

    // -o saves the bytes printed, the rate law's and the report's alike, and prints nothing.
    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("RateLaw.m"));
    // Both rounds write the same path, so the second one also shows that -o replaces an existing
    // file: the saved rate law gives way to the report.
    for (const CliRun* printedRun : {&printed, &verified}) {
        QStringList arguments{QStringLiteral("--rate-law"), QLatin1String(c.step),
                              QStringLiteral("-o"), saved, rateLawExample(c.example)};
        // The pointer tells which run is being repeated. Prepending --verify keeps -o directly
        // before its value.
        if (printedRun == &verified)
            arguments.prepend(QStringLiteral("--verify"));
        const CliRun toFile = runCli(arguments);
        EXPECT_EQ(toFile.exitStatus, 0);
        EXPECT_EQ(toFile.out + toFile.err, QByteArray());
        EXPECT_EQ(readFile(saved), printedRun->out);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenRateLaw,
                         testing::Values(GoldenCase{"ordered_bi_bi", "P"},
                                         GoldenCase{"theorell_chance", "2:3"},
                                         GoldenCase{"ping_pong_bi_bi", "Q"},
                                         GoldenCase{"ordered_uni_bi", "P"},
                                         GoldenCase{"random_bi_bi", "5:1,6:1"},
                                         GoldenCase{"ordered_bi_bi_irreversible", "4:1"}),
                         [](const testing::TestParamInfo<GoldenCase>& param) {
                             return std::string(param.param.example);
                         });

class CliRateLawTest : public testing::Test {
protected:
    // The file name is fixed, so a second call within a test replaces the content of the first.
    // The QFile closes when the function returns, which puts the bytes on disk before a child
    // process reads them. EXPECT_TRUE is used because an ASSERT cannot return from a function with
    // a result.
    QString write(const QByteArray& content) {
        const QString path = dir_.filePath(QStringLiteral("mechanism.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

private:
    QTemporaryDir dir_;
};

// The first line of each file is sound and the second holds the faulty product, so the :2: in the
// message proves that the line is counted and not assumed.
TEST_F(CliRateLawTest, AMalformedProductIsAnInvalidInputFileWithItsLine) {
    const struct {
        QByteArray line;
        QByteArray reason;
    } cases[] = {
        {"2 1 k1**A", "the rate \"k1**A\" has an empty factor: '**' stands in it"},
        {"2 1 *A", "the rate \"*A\" has an empty factor: it starts with '*'"},
        {"2 1 k1*", "the rate \"k1*\" has an empty factor: it ends with '*'"},
    };
    for (const auto& c : cases) {
        const QString path = write("1 2 k1*A\n" + c.line + "\n");
        const CliRun outcome = runCli({QStringLiteral("--rate-law"), QStringLiteral("1:2"), path});
        EXPECT_EQ(outcome.exitStatus, 1) << c.line.constData();
        EXPECT_EQ(outcome.out, QByteArray());
        EXPECT_EQ(outcome.err,
                  "Invalid Input File\n" + path.toLocal8Bit() + ":2: " + c.reason + "\n");
        // Without --rate-law the field is a name like any other.
        const CliRun script = runCli({path});
        EXPECT_EQ(script.exitStatus, 0);
        EXPECT_TRUE(script.out.startsWith("function [E F D] = Expression(K)\r\n"));
    }
}

// The colon decides how a step is read: R and 1-2 have none and are looked up as species, while
// 1:x has one and is malformed. 7:1 is well formed but fails on the range of states, and 1:3 names
// two existing states that no step joins.
TEST_F(CliRateLawTest, AStepThatDoesNotFitIsAUsageError) {
    const QString path = rateLawExample("ordered_bi_bi");
    const struct {
        const char* step;
        QByteArray reason;
    } cases[] = {
        {"7:1", "unknown state 7: the mechanism has the states 1 to 4"},
        {"1:3", "the file holds no step between the states 1 and 3"},
        {"R", "no line carries the species \"R\""},
        {"1-2", "no line carries the species \"1-2\""},
        {"1:x", "malformed step \"1:x\": write FROM:TO with two state numbers, several as "
                "FROM:TO,FROM:TO, or the name of a species"},
    };
    for (const auto& c : cases) {
        const CliRun outcome = runCli({QStringLiteral("--rate-law"), QLatin1String(c.step), path});
        EXPECT_EQ(outcome.exitStatus, 2) << c.step;
        EXPECT_EQ(outcome.out, QByteArray());
        EXPECT_EQ(outcome.err, "lorimel-cli: --rate-law: " + c.reason + "\n");
    }
    // --show needs a value, so it gets links; without it the refusal would be about the missing
    // value and not about the combination with --rate-law.
    for (const char* other : {"--directed", "--show"}) {
        QStringList arguments{QStringLiteral("--rate-law"), QStringLiteral("P"),
                              QLatin1String(other)};
        if (QLatin1String(other) == QLatin1String("--show"))
            arguments << QStringLiteral("links");
        const CliRun outcome = runCli(arguments << path);
        EXPECT_EQ(outcome.exitStatus, 2) << other;
        EXPECT_TRUE(outcome.err.startsWith("lorimel-cli: --rate-law prints the rate law"));
    }
}

// A species only lines from a state to itself carry forms in no step: refused, not a rate law of
// zero (two states) or a crash (one).
TEST_F(CliRateLawTest, ASpeciesOnlySelfLoopsCarryIsAUsageError) {
    // The first mechanism has state 1 alone. The second has a complete cycle between 1 and 2, so a
    // steady state exists, but S stands only on the line from 1 to itself.
    const struct {
        const char* file;
        QByteArray reason;
    } cases[] = {
        {"1 1 k1*S\n", "the rate law of a species takes two states (enzyme forms) or more, and "
                       "this mechanism has one"},
        {"1 1 k1*S\n1 2 k2\n2 1 k3\n",
         "only lines that join a state to itself carry the species \"S\": they change no "
         "state, and its velocity takes a step between two states"},
    };
    for (const auto& c : cases) {
        const QString path = write(c.file);
        // The refusal has to be the same with --verify, so it must come before a report is begun.
        for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--verify")}}) {
            const CliRun outcome =
                runCli(QStringList{QStringLiteral("--rate-law"), QStringLiteral("S")} + extra +
                       QStringList{path});
            EXPECT_EQ(outcome.exitStatus, 2) << c.file;
            EXPECT_EQ(outcome.err, "lorimel-cli: --rate-law: " + c.reason + "\n");
        }
    }
}

// The file old is the target of the first case, lies in the folder that is the second case's
// target, and stands where the third case needs a folder. Its content is checked after each case,
// so a failed run that touched it would show at once.
TEST_F(CliRateLawTest, OutputFileIsWrittenOnlyWhenTheRateLawIs) {
    const QString path = rateLawExample("ordered_bi_bi");
    const QString old = write("old content");
    const struct {
        const char* what;
        QStringList arguments;
        int exitStatus;
        QByteArray errStart;
    } cases[] = {
        {"step that does not fit", {"--rate-law", "R", "-o", old}, 2, "lorimel-cli: --rate-law: "},
        {"target is a folder",
         {"--rate-law", "P", "-o", QFileInfo(old).absolutePath()},
         1,
         "Invalid Output File\nlorimel-cli: cannot write "},
        {"missing folder",
         {"--rate-law", "P", "--format", "python", "-o", old + "/missing/RateLaw.py"},
         1,
         "Invalid Output File\nlorimel-cli: cannot write "},
    };
    for (const auto& c : cases) {
        const CliRun outcome = runCli(QStringList(c.arguments) << path);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus) << c.what;
        EXPECT_EQ(outcome.out, QByteArray()) << c.what;
        EXPECT_TRUE(outcome.err.startsWith(c.errStart))
            << c.what << ": " << outcome.err.constData();
        EXPECT_EQ(readFile(old), QByteArray("old content")) << c.what;
    }
    // The other forms go to a file as they print.
    const CliRun printed = runCli({QStringLiteral("--rate-law"), QStringLiteral("P"),
                                   QStringLiteral("--format"), QStringLiteral("sympy"), path});
    const CliRun saved =
        runCli({QStringLiteral("--rate-law"), QStringLiteral("P"), QStringLiteral("--format"),
                QStringLiteral("sympy"), QStringLiteral("-o"), old, path});
    EXPECT_EQ(saved.exitStatus, 0);
    // The same target that survived the failures above is now replaced, by exactly the bytes that
    // the run without -o printed.
    EXPECT_EQ(readFile(old), printed.out);
}

TEST_F(CliRateLawTest, HelpNamesTheOption) {
    const CliRun outcome = runCli({QStringLiteral("--help")});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(outcome.out.contains("--rate-law <STEP>"));
}

// The 15-state random ter-ter mechanism with its species: a rate law of some 6 million terms,
// too big for Octave, checked by reading its whole text back against the steady state.
TEST_F(CliRateLawTest, TheTerTerRateLawSaysItIsTooBigForOctaveAndVerifies) {
    const QString path = sourceDir + QStringLiteral("/tests/cli/random_ter_ter.txt");
    // The second argument is the time limit in milliseconds: ten minutes, since verifying reads
    // the whole text back.
    const CliRun verified = runCli(
        {QStringLiteral("--rate-law"), QStringLiteral("8:15"), QStringLiteral("--verify"), path},
        600000);
    EXPECT_EQ(verified.exitStatus, 0) << verified.out.constData();
    EXPECT_TRUE(verified.out.endsWith("\nverified\n"));

    // This run is not left to finish: the note on size stands in the opening comment, so the first
    // few lines are enough.
    QProcess process;
    process.start(QStringLiteral(LORIMEL_PROGRAM_DIR "/lorimel-cli"),
                  {QStringLiteral("--rate-law"), QStringLiteral("8:15"), path});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray head;
    // The first assignment of a rate constant marks the end of the opening comment. The loop also
    // ends when no output comes for 60 seconds or the process stops, and the check below then
    // judges what has arrived.
    while (!head.contains("\nk1 = K(1);\n") && process.waitForReadyRead(60000))
        head += process.readAllStandardOutput();
    // The process is killed in the middle of its output, so its exit status means nothing and is
    // not checked. Waiting afterwards lets it end before the QProcess is destroyed.
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(head.contains("% Too big to run in Octave: its longest statement has"));
}

} // namespace
} // namespace lorimel
