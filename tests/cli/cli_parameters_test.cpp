// lorimel-cli --parameters as a user runs it: the golden texts of the textbook mechanisms, -o,
// and every error with its exit status and nothing written.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

// Runs lorimel-cli with --parameters through runCli and holds its exit status, stdout and stderr
// to expected bytes. The golden rows fix the printed text for a mechanism and a step, and a second
// run with -o must save those same bytes. The other tests take the matlab form, which splits into
// two functions, the --verify report, and the refusals. Exit status 2 marks arguments or a step
// that do not fit, and 1 a malformed file or a velocity that has no code. Golden texts are read
// from the source tree, while saved output goes to temporary folders.
struct GoldenCase {
    const char* example; // under examples/
    const char* step;
    const char* golden; // under tests/golden/parameters/
};

class GoldenParameters : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenParameters, PrintedByteForByteAndSavedAsPrinted) {
    const GoldenCase& c = GetParam();
    const QString file = exampleFile(QLatin1String(c.example));
    const CliRun printed = runCli({QStringLiteral("--parameters"), QLatin1String(c.step), file});
    EXPECT_EQ(printed.exitStatus, 0);
    EXPECT_EQ(printed.err, QByteArray());
    // The golden name is given apart from the example because the examples lie in subfolders, and
    // the golden files in one flat folder.
    EXPECT_EQ(printed.out, readFile(QStringLiteral(LORIMEL_SOURCE_DIR "/tests/golden/parameters/") +
                                    QLatin1String(c.golden) + QStringLiteral(".txt")));
    // A golden file that held carriage returns itself could satisfy the comparison above, so their
    // absence is asserted separately.
    EXPECT_FALSE(printed.out.contains('\r'));

    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("parameters.txt"));
    const CliRun toFile = runCli(
        {QStringLiteral("--parameters"), QLatin1String(c.step), QStringLiteral("-o"), saved, file});
    EXPECT_EQ(toFile.exitStatus, 0);
    // The sum is empty only if both streams are, so one check shows that -o leaves stdout and
    // stderr silent.
    EXPECT_EQ(toFile.out + toFile.err, QByteArray());
    // Compared with the first run rather than the golden file, so a wrong text fails once above
    // and this line fails only when saving changes the bytes.
    EXPECT_EQ(readFile(saved), printed.out);
}

// The step takes three forms here: a species such as P, a link FROM:TO such as 4:1, and a comma
// list of links such as 5:1,6:1.
INSTANTIATE_TEST_SUITE_P(
    Textbook, GoldenParameters,
    testing::Values(
        GoldenCase{"reactions/two_state_michaelis_menten", "P", "two_state_michaelis_menten"},
        GoldenCase{"rate_laws/ordered_uni_bi", "P", "ordered_uni_bi"},
        GoldenCase{"rate_laws/ordered_bi_bi", "P", "ordered_bi_bi"},
        GoldenCase{"rate_laws/ordered_bi_bi_irreversible", "4:1", "ordered_bi_bi_irreversible"},
        GoldenCase{"rate_laws/theorell_chance", "2:3", "theorell_chance"},
        GoldenCase{"rate_laws/ping_pong_bi_bi", "Q", "ping_pong_bi_bi"},
        GoldenCase{"rate_laws/random_bi_bi", "5:1,6:1", "random_bi_bi"},
        GoldenCase{"reactions/dead_end_inhibitor", "P", "dead_end_inhibitor"},
        GoldenCase{"reactions/substrate_inhibition", "P", "substrate_inhibition"}),
    [](const testing::TestParamInfo<GoldenCase>& param) {
        // GoogleTest allows no slash in a test name and wants each name once in a suite. The
        // golden name meets both, while the example path holds a slash, so a new row needs a
        // golden name of its own.
        return std::string(param.param.golden);
    });

TEST(CliParameters, UsageErrorsExitTwoAndWriteNothing) {
    const QString path = exampleFile(QStringLiteral("rate_laws/ordered_bi_bi"));
    const QString irreversible =
        exampleFile(QStringLiteral("rate_laws/ordered_bi_bi_irreversible"));
    // A QByteArray rather than a literal, so that + joins it to the literals around it.
    const QByteArray seeHelp = "; see lorimel-cli --help\n";
    const QByteArray together = "lorimel-cli: --parameters prints the kinetic parameters; it does "
                                "not go with --show, --directed, --rate-law or --diagram" +
                                seeHelp;
    auto notAForm = [&](const char* option) {
        return "lorimel-cli: --parameters writes the constants as text or as matlab, python, "
               "sympy or latex; " +
               QByteArray(option) + " does not go with it" + seeHelp;
    };
    const QByteArray verifyReport = "lorimel-cli: --verify --parameters checks the constants and "
                                    "prints a report; it does not go with --format" +
                                    seeHelp;
    // Each row follows `--parameters P` on the command line, so it holds only what is added, with
    // the mechanism last.
    const struct {
        QStringList arguments;
        QByteArray err;
    } cases[] = {
        {{"--format", "sbml", path}, notAForm("--format sbml")},
        {{"--compact", path}, notAForm("--compact")},
        {{"--split", path}, notAForm("--split")},
        {{"--data", path}, notAForm("--data")},
        {{"--verify", "--format", "python", path}, verifyReport},
        {{"--format", "python", "--document", path},
         "lorimel-cli: --document does not apply to the python form: it is for latex" + seeHelp},
        {{"--rate-law", "P", path}, together},
        {{"--directed", path}, together},
        {{"--show", "links", path}, together},
        {{"--diagram", "out.svg", path}, together},
        {{"--parameters", "Q", path},
         "lorimel-cli: --parameters is given more than once" + seeHelp},
    };
    // The last row thus runs as `--parameters P --parameters Q FILE`, which is what makes the
    // option appear twice.
    for (const auto& c : cases) {
        const CliRun outcome =
            runCli(QStringList{QStringLiteral("--parameters"), QStringLiteral("P")} + c.arguments);
        EXPECT_EQ(outcome.exitStatus, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.out, QByteArray());
        EXPECT_EQ(outcome.err, c.err);
    }
    // Here the step or its velocity is at fault, not the mix of options, so the message starts
    // with the option's name and ends without the pointer to --help. 7:1 is well formed, but the
    // mechanism stops at state 4.
    const struct {
        const char* step;
        QString file;
        QByteArray err;
    } steps[] = {
        {"7:1", path, "unknown state 7: the mechanism has the states 1 to 4"},
        {"R", path, "no line carries the species \"R\""},
        {"A", irreversible,
         "the velocity of A has no forward term, so it has no V1: every term of its numerator "
         "is negative and it never runs forward; ask for the velocity the other way (a "
         "product's, or the step TO:FROM)"},
    };
    for (const auto& c : steps) {
        const CliRun outcome =
            runCli({QStringLiteral("--parameters"), QLatin1String(c.step), c.file});
        EXPECT_EQ(outcome.exitStatus, 2) << c.step;
        EXPECT_EQ(outcome.out, QByteArray());
        EXPECT_EQ(outcome.err, "lorimel-cli: --parameters: " + c.err + "\n");
    }
}

// --format matlab: printed, the two functions with the separator between them; with -o DIR,
// each in its own file, and -o of a file is refused.
TEST(CliParameters, TheMatlabFunctionsArePrintedTogetherAndSavedApart) {
    const QString path = exampleFile(QStringLiteral("rate_laws/ordered_bi_bi"));
    const QStringList form{QStringLiteral("--parameters"), QStringLiteral("P"),
                           QStringLiteral("--format"), QStringLiteral("matlab")};
    const CliRun printed = runCli(form + QStringList{path});
    ASSERT_EQ(printed.exitStatus, 0);
    EXPECT_EQ(printed.err, QByteArray());
    // The marker belongs to the printed form only. The leading "end\n" is the last line of the
    // first function, included so that the match falls on the boundary between the two.
    const QByteArray separator = "end\n% ---- ClelandRateLaw.m ----\n";
    const qsizetype at = printed.out.indexOf(separator);
    // indexOf gives -1 when the marker is missing, and the cuts below would then compare
    // meaningless pieces, so the test stops here.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(printed.out.startsWith("function params = KineticParameters(K)\n"));

    const QTemporaryDir dir;
    // For this form -o names a folder that exists already, and the program chooses the two file
    // names in it.
    const CliRun saved = runCli(form + QStringList{QStringLiteral("-o"), dir.path(), path});
    EXPECT_EQ(saved.exitStatus, 0);
    EXPECT_EQ(saved.out + saved.err, QByteArray());
    // `at` points to the "end\n" that opens the separator, and the 4 added keeps those four bytes
    // with the first function while the marker line is dropped.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("KineticParameters.m"))),
              printed.out.left(at + 4));
    // The second function starts right after the whole separator, so its file holds neither the
    // "end" nor the marker.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("ClelandRateLaw.m"))),
              printed.out.mid(at + separator.size()));

    // The run before has just written this path, so -o is given an existing regular file and not a
    // name still to be created.
    const QString file = dir.filePath(QStringLiteral("KineticParameters.m"));
    const CliRun toFile = runCli(form + QStringList{QStringLiteral("-o"), file, path});
    EXPECT_EQ(toFile.exitStatus, 2);
    EXPECT_EQ(toFile.out, QByteArray());
    EXPECT_EQ(toFile.err, "lorimel-cli: --parameters --format matlab writes two functions, "
                          "KineticParameters.m and ClelandRateLaw.m: give -o a folder to hold "
                          "them\n");
}

// --verify --parameters: the report, exit 0 where every constant and Cleland's form match; a
// velocity without Cleland's form has no code (exit 1) yet its report holds.
TEST(CliParameters, VerifyReportsEverySetAndCodeNeedsClelandsForm) {
    // The random bi-bi has no constant to compare in its first set and must still end as verified
    // with exit 0: nothing to compare does not count as a mismatch.
    const struct {
        const char* example;
        const char* step;
        const char* firstSet;
    } verified[] = {
        {"reactions/substrate_inhibition", "P", "set 1: the 7 constants match; v = "},
        {"rate_laws/ping_pong_bi_bi", "Q", "set 1: the 11 constants match; v = "},
        {"rate_laws/random_bi_bi", "5:1,6:1", "set 1: no constant to compare\n"},
    };
    for (const auto& c : verified) {
        const CliRun outcome =
            runCli({QStringLiteral("--verify"), QStringLiteral("--parameters"),
                    QLatin1String(c.step), exampleFile(QLatin1String(c.example))});
        EXPECT_EQ(outcome.exitStatus, 0) << c.example;
        EXPECT_EQ(outcome.err, QByteArray());
        EXPECT_TRUE(outcome.out.contains(c.firstSet)) << outcome.out.toStdString();
        // The newline in front asks for a line that reads just "verified"; an ending such as "not
        // verified" would not match.
        EXPECT_TRUE(outcome.out.endsWith("\nverified\n")) << c.example;
    }
    // The mechanism and step are those of the last row above, so the same velocity passes --verify
    // and yet has no sympy code.
    const CliRun code = runCli({QStringLiteral("--parameters"), QStringLiteral("5:1,6:1"),
                                QStringLiteral("--format"), QStringLiteral("sympy"),
                                exampleFile(QStringLiteral("rate_laws/random_bi_bi"))});
    EXPECT_EQ(code.exitStatus, 1);
    EXPECT_EQ(code.out, QByteArray());
    EXPECT_EQ(code.err, "lorimel-cli: --parameters: Cleland's form of the velocity of 5:1,6:1 is "
                        "not defined, so there is no code for it; --parameters 5:1,6:1 without "
                        "--format says why\n");
}

TEST(CliParameters, AMalformedRateFieldIsAnInvalidInputFileWithItsLine) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 2 k1*A\n2 1 k1**A\n");
    // Closing flushes the text to disk before the program opens the path.
    file.close();
    const QString saved = dir.filePath(QStringLiteral("parameters.txt"));
    const CliRun outcome = runCli(
        {QStringLiteral("--parameters"), QStringLiteral("1:2"), QStringLiteral("-o"), saved, path});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.out, QByteArray());
    EXPECT_EQ(outcome.err, "Invalid Input File\n" + path.toLocal8Bit() +
                               ":2: the rate \"k1**A\" has an empty factor: '**' stands in it\n");
    // A refused run must not leave even an empty file at the -o path.
    EXPECT_FALSE(QFile::exists(saved));
}

} // namespace
} // namespace lorimel
