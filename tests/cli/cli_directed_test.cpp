// lorimel-cli end to end: --directed, --verify and the warning for names MATLAB cannot run.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace lorimel {
namespace {

// Runs lorimel-cli as a user does and compares its exit status, standard output and standard error
// with literal text. Each test hands runCli a list of options and a mechanism, either a stored
// example or a small file written into the test's own QTemporaryDir, so no test depends on
// another. Status 0 goes with a finished script or a passed verification, 1 with a failed
// verification and 2 with options that are refused.
TEST(CliDirected, PrintsTheCompleteScriptOfAnIrreversibleMechanism) {
    const CliRun run =
        runCli({QStringLiteral("--directed"), exampleFile("michaelis_menten_irreversible")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    // The comparison takes in every byte, the spaces before line ends included. With three states
    // each term multiplies two constants, one for each state other than its own: state 1 collects
    // 2 and 3 by km1*k3, km1*km2 or k3*k2.
    EXPECT_EQ(run.out,
              QByteArray(
                  "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n"
                  "k1 = K(1)\r\nkm1 = K(2)\r\nk2 = K(3)\r\nkm2 = K(4)\r\nk3 = K(5)\r\n\r\n"
                  "%% numerator \r\n E(1) = km1*k3 + km1*km2 + k3*k2;\r\nE(2) = k1*k3 + k1*km2;\r\n"
                  "E(3) = k2*k1;\r\n\r\n%% denominator\r\n D = E(1) + E(2) + E(3);\r\n\r\n"
                  "%% fractions \r\n F(1) = E(1)/D; \r\nF(2) = E(2)/D; \r\nF(3) = E(3)/D; \r\n"));
}

TEST(CliDirected, SavesTheDirectedScriptAsSaveDoes) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Expression.m"));
    const CliRun run = runCli({QStringLiteral("--directed"), QStringLiteral("-o"), path,
                               exampleFile("ordered_bi_bi_irreversible")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");
    const QByteArray bytes = readFile(path);
    // Printed lines already end in \r\n, and saving turns each \n into \r\n once more, so a saved
    // line ends in \r\r\n.
    EXPECT_TRUE(bytes.contains("E(4) = k3*k2*k1;\r\r\n")) << bytes.constData();
}

// A line with a state outside the mechanism (0, below the first) takes no part in the script,
// nor in the size -o checks against the free space before it writes.
TEST(CliDirected, SavesWhatItPrintsWhenALineNamesNoStateOfTheMechanism) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString mechanism = directory.filePath(QStringLiteral("outside.txt"));
    // Binary mode keeps \n as written on every platform. Without the two lines that name state 0,
    // the links 1 -> 2, 2 -> 1, 2 -> 3 and 3 -> 1 remain, so the last two are one way.
    std::ofstream(mechanism.toStdString(), std::ios::binary)
        << "1 2 a\n0 1 z\n2 1 b\n2 3 c\n3 1 d\n0 3 y\n";
    for (const bool directed : {false, true}) {
        QStringList route;
        if (directed)
            route << QStringLiteral("--directed");
        // The temporary copy takes the mechanism, so route still holds only its option when the
        // second run builds on it.
        const CliRun printed = runCli(QStringList(route) << mechanism);
        const QString path = directory.filePath(QStringLiteral("saved.m"));
        const CliRun run = runCli(QStringList(route) << QStringLiteral("-o") << path << mechanism);
        EXPECT_EQ(printed.exitStatus, 0) << printed.err.constData();
        EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
        QByteArray expected = printed.out;
        expected.replace("\n", "\r\n");
        EXPECT_EQ(readFile(path), expected) << (directed ? "--directed" : "default");
    }
}

TEST(CliVerify, ExitsZeroOnlyWhenEveryFractionMatches) {
    struct Case {
        QStringList arguments;
        int exitStatus;
        const char* lastLine;
    };
    // The second and third cases give --verify and --directed in opposite orders, and both are
    // accepted. The last shows that the verdict goes to standard output even when the status is 1.
    const Case cases[] = {
        {{QStringLiteral("--verify"), exampleFile("three_state_cycle")}, 0, "verified\n"},
        {{QStringLiteral("--verify"), QStringLiteral("--directed"),
          exampleFile("three_state_cycle")},
         0,
         "verified\n"},
        {{QStringLiteral("--directed"), QStringLiteral("--verify"),
          exampleFile("michaelis_menten_irreversible")},
         0,
         "verified\n"},
        {{QStringLiteral("--verify"), exampleFile("ordered_bi_bi_irreversible")},
         1,
         "The mechanism has steps listed one way only (4 -> 1 k4), for which the default script "
         "is incomplete; lorimel-cli --directed derives the complete script, and --directed "
         "--verify checks it.\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out.constData();
        EXPECT_TRUE(run.out.endsWith(c.lastLine)) << run.out.constData();
    }
}

TEST(CliVerify, ReportsAZeroDenominatorAndAMechanismWithoutOneSteadyState) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path reaches runCli.
    auto file = [&](const char* name, const char* text) {
        const QString path = directory.filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    };
    // State 3 empties into the pair 1, 2: no pattern, so D is 0 on the pattern route.
    const CliRun drained =
        runCli({QStringLiteral("--verify"), file("drained.txt", "3 2 k1\n2 1 k2\n1 2 k3\n")});
    // By hand, the states drain into state 1 by k1*k2 and into state 2 by k1*k3, while nothing
    // enters state 3. A steady state with 3 empty therefore exists, and the message can point to
    // --directed.
    EXPECT_EQ(drained.exitStatus, 1);
    EXPECT_TRUE(drained.out.contains("D is 0 for every set")) << drained.out.constData();
    EXPECT_TRUE(drained.out.contains("--directed derives the complete script"))
        << drained.out.constData();

    // States 2 and 3 have no way out, so any split of the total between them is steady and even
    // --directed cannot name one answer.
    const CliRun split = runCli({QStringLiteral("--verify"), QStringLiteral("--directed"),
                                 file("split.txt", "1 2 a\n1 3 b\n")});
    EXPECT_EQ(split.exitStatus, 1);
    EXPECT_TRUE(split.out.contains("The steady state is not unique")) << split.out.constData();
}

TEST(CliNames, WarnsOnStderrAndLeavesTheScriptAsItIs) {
    const CliRun run = runCli({exampleFile("three_state_cycle")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.out.contains("k-1 = K(2)\r\n"));
    EXPECT_EQ(run.err,
              QByteArray(
                  "lorimel-cli: warning: MATLAB and Octave cannot run this script because of these "
                  "rate-constant names (the script spells them as the file does):\n"
                  "  \"k-1\": it holds '-'; try km1\n"
                  "  \"k-2\": it holds '-'; try km2\n"
                  "  \"k-3\": it holds '-'; try km3\n"));
    // Texts that are not the script draw no warning.
    EXPECT_EQ(runCli({QStringLiteral("--show"), QStringLiteral("links"),
                      exampleFile("three_state_cycle")})
                  .err,
              "");
}

TEST(CliDirected, RefusesOptionsThatDoNotGoTogether) {
    // All three lists name an example that other tests here run with success, so status 2 comes
    // from the pairing of options alone.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--verify"), QStringLiteral("--show"), QStringLiteral("input"),
                      exampleFile("three_state_cycle")},
          QStringList{QStringLiteral("--directed"), QStringLiteral("--show"),
                      QStringLiteral("count"), exampleFile("three_state_cycle")},
          QStringList{QStringLiteral("--directed"), QStringLiteral("--show"),
                      QStringLiteral("patterns"), exampleFile("three_state_cycle")}}) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitStatus, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace lorimel
