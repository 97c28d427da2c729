// lorimel-cli --rate-law with --rapid-equilibrium as a user runs it: the golden rate laws of the
// textbook mechanisms, --verify against the steady state's limit, the other forms and
// --parameters, and every error with its exit status and nothing written.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

// Runs lorimel-cli on mechanisms in which some links are fast, and checks the rate laws,
// parameters and messages it gives. The fast links come from the --rapid-equilibrium option, from
// steps marked `fast` in a reaction file, or from both together. Golden laws are compared byte for
// byte and run again under --verify, while coefficients() cuts two laws down to the lines that
// must agree when their comments differ. A fault inside a file exits 1 with its line number; an
// option that does not fit, or a mechanism whose links are all fast, exits 2. In the refusals
// stdout stays empty.
const QString sourceDir = QStringLiteral(LORIMEL_SOURCE_DIR);

QString rapidExample(const char* name) {
    return exampleFile(QStringLiteral("rapid_equilibrium/") + QLatin1String(name));
}

// `example` names both the mechanism and its golden .m file, so the two must keep the same base
// name. `fast` goes to --rapid-equilibrium unchanged, as a comma list of FROM:TO links.
struct GoldenCase {
    const char* example;
    const char* step;
    const char* fast;
};

class GoldenRapidEquilibrium : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRapidEquilibrium, PrintedByteForByteAndVerified) {
    const GoldenCase& c = GetParam();
    // The list ends with the file and is shared by the runs below, which put their extra options
    // in front of it.
    const QStringList arguments{QStringLiteral("--rate-law"), QLatin1String(c.step),
                                QStringLiteral("--rapid-equilibrium"), QLatin1String(c.fast),
                                rapidExample(c.example)};
    const CliRun printed = runCli(arguments);
    EXPECT_EQ(printed.exitStatus, 0) << printed.err.constData();
    EXPECT_EQ(printed.err, QByteArray());
    EXPECT_EQ(printed.out, readFile(sourceDir + QStringLiteral("/tests/golden/rapid_equilibrium/") +
                                    QLatin1String(c.example) + QStringLiteral(".m")));

    const CliRun verified = runCli(QStringList{QStringLiteral("--verify")} + arguments);
    EXPECT_EQ(verified.exitStatus, 0) << verified.out.constData();
    EXPECT_TRUE(verified.out.endsWith("\nverified\n"));
    // The opening line fixes what the law was checked against: a limit of the full steady state,
    // as a law with fast links need not equal the steady state at finite constants.
    EXPECT_TRUE(verified.out.startsWith("v compared with the limit of the net flux in the steady "
                                        "state of the rate matrix as the fast lines grow"));

    // The other forms say what the law assumes where they say what it is.
    for (const char* language : {"python", "sympy", "latex"}) {
        const CliRun form =
            runCli(QStringList{QStringLiteral("--format"), QLatin1String(language)} + arguments);
        EXPECT_EQ(form.exitStatus, 0) << language;
        // The text stops at "link" so that it matches both "link", for a row with one such as 1:2,
        // and "links", for a row with several.
        EXPECT_TRUE(form.out.contains("Rapid equilibrium: the fast link")) << language;
    }
}

// Where the step asked for is a link, it is not among the row's fast links: 2:3 for the
// transporter, for instance, lies between the fast 1:2 and 3:4.
INSTANTIATE_TEST_SUITE_P(Examples, GoldenRapidEquilibrium,
                         testing::Values(GoldenCase{"henri_michaelis_menten", "2:3", "1:2,1:3"},
                                         GoldenCase{"ordered_bi_bi", "3:1", "1:2,2:3"},
                                         GoldenCase{"random_bi_bi", "4:1", "1:2,1:3,2:4,3:4"},
                                         GoldenCase{"ordered_bi_bi_a_fast", "P", "1:2"},
                                         GoldenCase{"transporter", "2:3", "1:2,3:4"}),
                         [](const testing::TestParamInfo<GoldenCase>& param) {
                             // The example serves as the test's name, so a second row on the same
                             // mechanism would clash and need another naming rule.
                             return std::string(param.param.example);
                         });

// A reaction file marks its fast steps itself: by a dissociation constant (`fast K_S`, the
// forward constant 1) or by both rate constants (`fast k1, k2`).
struct ReactionCase {
    const char* example;
    const char* step;
};

class GoldenFastSteps : public testing::TestWithParam<ReactionCase> {};

// No --rapid-equilibrium is passed, so the fast links in these laws can come only from the file's
// own marks.
TEST_P(GoldenFastSteps, PrintedByteForByteAndVerified) {
    const ReactionCase& c = GetParam();
    const QStringList arguments{QStringLiteral("--rate-law"), QLatin1String(c.step),
                                rapidExample(c.example)};
    const CliRun printed = runCli(arguments);
    EXPECT_EQ(printed.exitStatus, 0) << printed.err.constData();
    EXPECT_EQ(printed.err, QByteArray());
    // These goldens share the folder of the numbered mechanisms. The ending _reactions keeps, say,
    // random_bi_bi_reactions.m apart from random_bi_bi.m.
    EXPECT_EQ(printed.out, readFile(sourceDir + QStringLiteral("/tests/golden/rapid_equilibrium/") +
                                    QLatin1String(c.example) + QStringLiteral(".m")));
    const CliRun verified = runCli(QStringList{QStringLiteral("--verify")} + arguments);
    EXPECT_EQ(verified.exitStatus, 0) << verified.out.constData();
    EXPECT_TRUE(verified.out.endsWith("\nverified\n"));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenFastSteps,
                         testing::Values(ReactionCase{"henri_michaelis_menten_reactions", "P"},
                                         ReactionCase{"random_bi_bi_reactions", "P"},
                                         ReactionCase{"ordered_bi_bi_a_fast_reactions", "P"}),
                         [](const testing::TestParamInfo<ReactionCase>& param) {
                             return std::string(param.param.example);
                         });

// The coefficients of the rate law, without the comment that names the file's lines.
QByteArray coefficients(const QByteArray& law) {
    QByteArray kept;
    for (const QByteArray& line : law.split('\n')) {
        // Only lines with the prefix in their first column are kept, in the order printed, so two
        // laws are equal here only if their coefficients also come in the same order. Empty
        // output, as from a refused run, gives an empty result.
        if (line.startsWith("N_") || line.startsWith("D_"))
            kept += line + '\n';
    }
    return kept;
}

TEST(CliRapidEquilibrium, FastStepsOfAReactionFileAreItsNumberedTwinsFastLinks) {
    // Henri-Michaelis-Menten: v = kcat S/(K_S + S), K_S the forward constant 1's partner.
    const CliRun mechanism = runCli({QStringLiteral("--show"), QStringLiteral("mechanism"),
                                     rapidExample("henri_michaelis_menten_reactions")});
    // The fast step becomes the first two lines, with 1*S forward and K_S back. The kcat line also
    // runs from 2 to 1, so a fast and a slow step join the same two states and must be kept apart.
    EXPECT_EQ(mechanism.out, QByteArray("1 2 1*S\n2 1 K_S\n2 1 kcat\n"));
    const CliRun henri = runCli({QStringLiteral("--rate-law"), QStringLiteral("P"),
                                 rapidExample("henri_michaelis_menten_reactions")});
    // Put together, the coefficients give kcat*S over K_S + 1*S, the law above.
    EXPECT_EQ(coefficients(henri.out), QByteArray("N_S = kcat;\nD_1 = K_S;\nD_S = 1;\n"));
    // --rapid-equilibrium adds links to the file's fast steps: the binding of B too gives the
    // numbered ordered bi-bi's law with both bindings fast.
    const CliRun both = runCli({QStringLiteral("--rate-law"), QStringLiteral("P"),
                                QStringLiteral("--rapid-equilibrium"), QStringLiteral("2:3"),
                                rapidExample("ordered_bi_bi_a_fast_reactions")});
    // The twin names both links in the option, where the reaction file already holds 1:2 as fast
    // and the run before adds only 2:3.
    const CliRun twin = runCli({QStringLiteral("--rate-law"), QStringLiteral("P"),
                                QStringLiteral("--rapid-equilibrium"), QStringLiteral("1:2,2:3"),
                                rapidExample("ordered_bi_bi_a_fast")});
    EXPECT_EQ(both.exitStatus, 0) << both.err.constData();
    EXPECT_EQ(coefficients(both.out), coefficients(twin.out));
    // Two refused runs would both give empty coefficients and pass as equal, so this makes sure
    // that there was a law to compare.
    EXPECT_NE(coefficients(both.out), QByteArray());
}

TEST(CliRapidEquilibrium, AFaultyFastStepIsAnInvalidInputFileWithItsLine) {
    const QTemporaryDir dir;
    const struct {
        QByteArray file;
        QByteArray reason;
    } cases[] = {
        {"E + S <=> ES : fast K_S\nES -> E + P : K_S\n",
         "2: the rate constant K_S is also the dissociation constant of the fast step on line 1: "
         "a dissociation constant takes a name of its own"},
        {"E + S <=> ES : k1 K_S\nES + S <=> ESS : fast K_S\nES -> E + P : k3\n",
         "2: the dissociation constant K_S is also a rate constant on line 1: a dissociation "
         "constant takes a name of its own"},
        {"E + S <=> ES : fast fast K_S\n", "1: the step is marked fast twice"},
        {"E + S <=> ES : fast K_S fast\n", "1: the step is marked fast twice"},
        {"E + S -> ES : fast K_S\n",
         "1: a `->` step runs one way and has no equilibrium: only a `<=>` step is fast"},
        {"E + S <=> ES : fast\n",
         "1: a fast step takes its dissociation constant, `fast K_S`, or its forward and reverse "
         "rate constants, `fast k1, k2`: this one has 0"},
        {"E + S <=> ES : fast k1, k2, k3\n",
         "1: a fast step takes its dissociation constant, `fast K_S`, or its forward and reverse "
         "rate constants, `fast k1, k2`: this one has 3"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // The index rises before use, so the files are case1.txt, case2.txt and so on, and no case
        // overwrites another in the shared folder.
        const QString path = dir.filePath(QStringLiteral("case%1.txt").arg(++index));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();
        // The expected text names this path, so the message is tied to this case's file as well as
        // to its line.
        const CliRun outcome = runCli({QStringLiteral("--rate-law"), QStringLiteral("P"), path});
        EXPECT_EQ(outcome.exitStatus, 1) << c.file.constData();
        EXPECT_EQ(outcome.out, QByteArray());
        EXPECT_EQ(outcome.err, "Invalid Input File\n" + path.toLocal8Bit() + ":" + c.reason + "\n");
    }
}

// The random bi-bi's square of fast links is a cycle: its last link's constants do not enter,
// and the comment says so; the law is the textbook one in Cleland's constants.
TEST(CliRapidEquilibrium, TheCycleOfTheRandomBiBiIsNamedAndItsConstantsLeftOut) {
    // Four states need three links to join them. 1:2, 1:3 and 2:4 already do so, which leaves 3:4
    // as the link that closes the cycle.
    const CliRun printed = runCli(
        {QStringLiteral("--rate-law"), QStringLiteral("4:1"), QStringLiteral("--rapid-equilibrium"),
         QStringLiteral("1:2,1:3,2:4,3:4"), rapidExample("random_bi_bi")});
    ASSERT_EQ(printed.exitStatus, 0);
    EXPECT_TRUE(printed.out.contains("The fast link 3:4 closes a cycle of fast links"));
    EXPECT_TRUE(printed.out.contains("its constants (k7, k8) do not enter"));
    const CliRun parameters =
        runCli({QStringLiteral("--parameters"), QStringLiteral("4:1"),
                QStringLiteral("--rapid-equilibrium"), QStringLiteral("1:2,1:3,2:4,3:4"),
                rapidExample("random_bi_bi")});
    ASSERT_EQ(parameters.exitStatus, 0);
    EXPECT_TRUE(parameters.out.contains("\nRapid equilibrium: the fast links 1:2, 1:3, 2:4, 3:4"));
    // The constants hang together round the square: K_A is K_iA*K_B/K_iB, that is
    // (k2/k1)*(k6/k5)/(k4/k3) = k2*k3*k6/(k1*k4*k5). Neither k7 nor k8 appears. Each text runs to
    // the end of its line, so a formula with a further factor would not match.
    for (const char* line :
         {"V1        N_A_B / D_A_B  kcat\n", "K_A       D_B / D_A_B    k2*k3*k6/(k1*k4*k5)\n",
          "K_B       D_A / D_A_B    k6/k5\n", "K_iA      D_1 / D_A      k2/k1\n",
          "K_iB      D_1 / D_B      k4/k3\n"})
        EXPECT_TRUE(parameters.out.contains(line)) << line << parameters.out.constData();
}

TEST(CliRapidEquilibrium, FastLinksThatDoNotFitAreUsageErrors) {
    const QTemporaryDir dir;
    const QString oneWay = dir.filePath(QStringLiteral("one_way.txt"));
    QFile file(oneWay);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only 1:2 has lines both ways. 2:3 has no line from 3 back to 2, which is the case the table
    // needs.
    file.write("1 2 k1*S\n2 1 k2\n2 3 k3\n3 1 k4\n");
    file.close();
    const QString orderedBiBi = rapidExample("ordered_bi_bi_a_fast");
    const QString randomBiBi = rapidExample("random_bi_bi");
    const struct {
        QString file;
        const char* step;
        const char* fast;
        // A link counts the same in either direction, so 2:1 after 1:2 is a repeat. The trailing
        // comma in "1:2," leaves an empty second entry, which is refused rather than skipped. The
        // last case uses the four fast links that give a law for step 4:1, but asks for the flux
        // of 1:2, itself one of the cycle's links.
        QByteArray reason;
    } cases[] = {
        {orderedBiBi, "P", "1:3", "the file holds no link 1:3"},
        {orderedBiBi, "P", "1:2,2:1", "the link 1:2 is named twice"},
        {orderedBiBi, "P", "2:3,3:2", "the link 2:3 is named twice"},
        {orderedBiBi, "P", "1:x", "\"1:x\" is no link FROM:TO of two state numbers"},
        {orderedBiBi, "P", "12", "\"12\" is no link FROM:TO of two state numbers"},
        {orderedBiBi, "P", "1:2,", "\"\" is no link FROM:TO of two state numbers"},
        {orderedBiBi, "P", "9:1", "the link 9:1 names state 9, and the states are 1 to 4"},
        {oneWay, "1:2", "2:3",
         "the link 2:3 has lines only from 2 to 3: a step one way has no "
         "equilibrium"},
        {randomBiBi, "1:2", "1:2,1:3,2:4,3:4",
         "the velocity takes the net flux of the fast link 1:2, which lies on a cycle of fast "
         "links: equilibrium leaves open how the flux goes round the cycle"},
    };
    for (const auto& c : cases) {
        // Both modes must give the same message under the option's name, so the check on the links
        // does not depend on what is derived afterwards.
        for (const char* mode : {"--rate-law", "--parameters"}) {
            const CliRun outcome =
                runCli({QLatin1String(mode), QLatin1String(c.step),
                        QStringLiteral("--rapid-equilibrium"), QLatin1String(c.fast), c.file});
            EXPECT_EQ(outcome.exitStatus, 2) << c.fast;
            EXPECT_EQ(outcome.out, QByteArray()) << c.fast;
            EXPECT_EQ(outcome.err, "lorimel-cli: --rapid-equilibrium: " + c.reason + "\n");
        }
    }
    // The option sets the fast links of a rate law, and only once.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--rapid-equilibrium"), QStringLiteral("1:2")},
          QStringList{QStringLiteral("--rate-law"), QStringLiteral("P"),
                      QStringLiteral("--rapid-equilibrium"), QStringLiteral("1:2"),
                      QStringLiteral("--rapid-equilibrium"), QStringLiteral("2:3")}}) {
        // The first list lacks a mode that derives a rate law, and the second gives the option
        // twice. The file is added last, as in the other runs.
        const CliRun outcome = runCli(arguments + QStringList{orderedBiBi});
        EXPECT_EQ(outcome.exitStatus, 2);
        EXPECT_EQ(outcome.out, QByteArray());
        // The two refusals are worded differently, so only their common start is checked. A space
        // follows the option here, where the faults in the links above have a colon.
        EXPECT_TRUE(outcome.err.startsWith("lorimel-cli: --rapid-equilibrium "))
            << outcome.err.constData();
    }
}

// The links are given in reverse order, yet the shares use the tree 1:2, 1:4, 2:3, so the order on
// the command line does not choose the tree. A share multiplies the constants that lead the other
// states to its own: for state 3, k1*A takes 1 to 2, k3*B takes 2 to 3 and k7 takes 4 to 1.
TEST(CliRapidEquilibrium, AMechanismOfFastLinksOnlyHasNoRateLawButItsShares) {
    const CliRun outcome = runCli(
        {QStringLiteral("--rate-law"), QStringLiteral("P"), QStringLiteral("--rapid-equilibrium"),
         QStringLiteral("4:1,3:4,2:3,1:2"), rapidExample("ordered_bi_bi_a_fast")});
    // The links themselves are valid, but the run still counts as a usage error because no slow
    // step is left to carry a flux.
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(outcome.out, QByteArray());
    // The tree is 1:2, 1:4 and 2:3; each share is its form's in-tree over it.
    EXPECT_EQ(outcome.err, QByteArray("lorimel-cli: --rapid-equilibrium: every link is fast, so "
                                      "the mechanism stays at equilibrium and has no "
                                      "steady-state rate law; its forms' equilibrium shares, W "
                                      "the sum of the products:\n"
                                      "  state 1: k2*k7*k4 / W\n"
                                      "  state 2: k1*A*k4*k7 / W\n"
                                      "  state 3: k3*B*k1*A*k7 / W\n"
                                      "  state 4: k8*Q*k2*k4 / W\n"));
    // A reaction file of fast steps only says so for the mode that asked, its forms named.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("binding.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("E + S <=> ES : fast K_S\n");
    file.close();
    const CliRun binding = runCli({QStringLiteral("--parameters"), QStringLiteral("S"), path});
    EXPECT_EQ(binding.exitStatus, 2);
    EXPECT_EQ(binding.out, QByteArray());
    // No --rapid-equilibrium was given, so the message starts with the mode, unlike the one above.
    EXPECT_TRUE(binding.err.startsWith("lorimel-cli: --parameters: every link is fast"));
    // With the forward constant 1, the tree into E gives K_S and the one into ES gives 1*S,
    // printed as S, so W is K_S + S.
    EXPECT_TRUE(binding.err.endsWith(":\n  state 1 = E: K_S / W\n  state 2 = ES: S / W\n"));
}

} // namespace
} // namespace lorimel
