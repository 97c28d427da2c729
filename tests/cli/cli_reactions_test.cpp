// Reaction files through lorimel-cli: each example gives the numbered file of its twin and the
// same rate law, and a faulty one is an Invalid Input File with its line.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

// The lines of a rate law that are not comments: its coefficients, whatever the comments name.
QByteArray withoutComments(const QByteArray& text) {
    QByteArray kept;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().startsWith('%'))
            kept += line + '\n';
    return kept;
}

struct TwinCase {
    const char* name;
    const char* reactions; // under examples/reactions/
    const char* numbered;  // its numbered twin under examples/
    const char* step;
};

class ReactionTwin : public testing::TestWithParam<TwinCase> {};

TEST_P(ReactionTwin, GivesTheNumberedTwinAndItsRateLaw) {
    const TwinCase& c = GetParam();
    const QString reactions =
        exampleFile(QStringLiteral("reactions/") + QLatin1String(c.reactions));
    const QString numbered = exampleFile(QLatin1String(c.numbered));

    const CliRun shown = runCli({QStringLiteral("--show"), QStringLiteral("mechanism"), reactions});
    EXPECT_EQ(shown.exitStatus, 0);
    EXPECT_EQ(shown.err, QByteArray());
    EXPECT_EQ(shown.out, readFile(numbered));

    const CliRun fromReactions =
        runCli({QStringLiteral("--rate-law"), QLatin1String(c.step), reactions});
    const CliRun fromNumbered =
        runCli({QStringLiteral("--rate-law"), QLatin1String(c.step), numbered});
    EXPECT_EQ(fromReactions.exitStatus, 0) << fromReactions.err.constData();
    EXPECT_EQ(fromNumbered.exitStatus, 0) << fromNumbered.err.constData();
    EXPECT_TRUE(fromReactions.out.contains("N = "));
    EXPECT_EQ(withoutComments(fromReactions.out), withoutComments(fromNumbered.out));
    EXPECT_EQ(fromReactions.err, fromNumbered.err);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReactionTwin,
    testing::Values(TwinCase{"OrderedBiBi", "ordered_bi_bi", "rate_laws/ordered_bi_bi", "P"},
                    TwinCase{"OrderedBiBiIrreversible", "ordered_bi_bi_irreversible",
                             "rate_laws/ordered_bi_bi_irreversible", "4:1"},
                    TwinCase{"OrderedUniBi", "ordered_uni_bi", "rate_laws/ordered_uni_bi", "P"},
                    TwinCase{"PingPongBiBi", "ping_pong_bi_bi", "rate_laws/ping_pong_bi_bi", "Q"},
                    TwinCase{"RandomBiBi", "random_bi_bi", "rate_laws/random_bi_bi", "5:1,6:1"},
                    TwinCase{"TheorellChance", "theorell_chance", "rate_laws/theorell_chance",
                             "2:3"},
                    TwinCase{"DeadEndInhibitor", "dead_end_inhibitor",
                             "reactions/numbered/dead_end_inhibitor", "P"},
                    TwinCase{"SubstrateInhibition", "substrate_inhibition",
                             "reactions/numbered/substrate_inhibition", "P"}),
    [](const testing::TestParamInfo<TwinCase>& param) { return std::string(param.param.name); });

TEST(CliReactions, AFaultyReactionFileIsAnInvalidInputFileWithItsLineAndWritesNothing) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Michaelis-Menten\r\nE + S <=> ES : k1 k2\r\n\r\nES <=> E + P : k3\r\n");
    file.close();
    const QString saved = dir.filePath(QStringLiteral("out.m"));
    for (const QStringList& mode :
         {QStringList{}, QStringList{QStringLiteral("--rate-law"), QStringLiteral("P")},
          QStringList{QStringLiteral("--show"), QStringLiteral("mechanism")},
          QStringList{QStringLiteral("-o"), saved}}) {
        const CliRun run = runCli(mode + QStringList{path});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, "Invalid Input File\n" + path.toLocal8Bit() +
                               ":4: a `<=>` step takes two rate constants, the forward and the "
                               "reverse one: this one has 1\n");
        EXPECT_FALSE(QFile::exists(saved));
    }
}

// A file of neither format says what each expects; a wrong line of a numbered file keeps its
// own reason.
TEST(CliReactions, ALineOfNeitherFormatSaysWhatEachFormatExpects) {
    const std::string neither = ", and the line is no step of a reaction file either: a reaction "
                                "file has steps such as `E + A <=> EA : k1 k2`";
    struct Case {
        const char* content;
        std::string reason; // the start of what follows FILE:LINE:
    };
    const Case cases[] = {
        {"E + A = EA : k1 k2\n", "1: the from-state \"E\" is not a number" + neither},
        {"# a comment\n1 2 k1\n", "1: the from-state \"#\" is not a number" + neither},
        {"1 2 k1\nhello world\n", "2: the from-state \"hello\" is not a number\n"},
        {"1 2 k1\nE + A <=> EA : k1 k2\n",
         "2: the from-state \"E\" is not a number: the line is a step of a reaction file, but "
         "the file's first line is a numbered one, and a file holds lines of one format\n"},
        {"1 2 k1\n2 x k2\n", "2: the to-state \"x\" is not a number\n"},
        {"1\t2\tk1\n", "1: a tab separates the fields; use single spaces\n"},
    };
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    for (const Case& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const CliRun run = runCli({path});
        EXPECT_EQ(run.exitStatus, 1) << c.content;
        EXPECT_TRUE(run.err.startsWith("Invalid Input File\n" + path.toLocal8Bit() + ":" +
                                       QByteArray::fromStdString(c.reason)))
            << run.err.constData();
    }
}

TEST(CliReactions, ShowMechanismPrintsANumberedFileAsItsLinesEndedByLineFeeds) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 2 k1*A\r\n 2 1 k2 \r\n");
    file.close();
    const CliRun run = runCli({QStringLiteral("--show"), QStringLiteral("mechanism"), path});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "1 2 k1*A\n2 1 k2\n");
}

} // namespace
} // namespace lorimel
