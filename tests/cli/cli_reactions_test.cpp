// Reaction files through lorimel-cli: each example gives the numbered file of its twin and the
// same rate law, and a faulty one is an Invalid Input File with its line.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"
#include "tests/common/without_comments.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

// Feeds mechanisms written as reaction steps to lorimel-cli and checks that they mean the same as
// numbered files. The twin cases convert each reaction example with --show mechanism and compare
// the rate laws of both forms. The species cases ask for the net rate of one species and compare
// either the coefficient block or the whole refusal. The remaining tests cover faulty lines, the
// wording of the rate law's first comment and the SBML form. Tests that write their own mechanism
// put it in a temporary folder and must close the file before the program starts.
struct TwinCase {
    const char* name;
    const char* reactions; // under examples/reactions/
    const char* numbered;  // its numbered twin under examples/
    // Both runs get the same text, so a step given by state numbers, such as 5:1,6:1, relies on
    // the reaction file numbering its forms just as the twin does.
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
    // The numbered example is itself the expected output, so the order of the lines, the spacing
    // and the line ends of that file all count.
    EXPECT_EQ(shown.out, readFile(numbered));

    const CliRun fromReactions =
        runCli({QStringLiteral("--rate-law"), QLatin1String(c.step), reactions});
    const CliRun fromNumbered =
        runCli({QStringLiteral("--rate-law"), QLatin1String(c.step), numbered});
    EXPECT_EQ(fromReactions.exitStatus, 0) << fromReactions.err.constData();
    EXPECT_EQ(fromNumbered.exitStatus, 0) << fromNumbered.err.constData();
    // Two empty or two failed outputs would also be equal, so the numerator must be present before
    // the comparison means anything.
    EXPECT_TRUE(fromReactions.out.contains("N = "));
    // Comments are left out because a reaction file lets the rate law describe its steps as
    // reactions, which a numbered file cannot. The statements that compute the velocity must agree
    // exactly.
    EXPECT_EQ(withoutComments(fromReactions.out), withoutComments(fromNumbered.out));
    EXPECT_EQ(fromReactions.err, fromNumbered.err);
}

// Six twins are the mechanisms of the golden rate laws. The two with inhibition have their
// numbered files under reactions/numbered.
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
    // The QFile stays in scope for the whole test, so it is closed here by hand; otherwise its
    // buffered bytes might not be on disk when the program reads the path.
    file.close();
    const QString saved = dir.filePath(QStringLiteral("out.m"));
    // Plain script, rate law, shown mechanism and saved script must all stop at the same reading
    // error, with the same message.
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
        // Only the last mode names this file, and a mechanism that cannot be read must not leave
        // one behind.
        EXPECT_FALSE(QFile::exists(saved));
    }
}

// A file of neither format says what each expects; a wrong line of a numbered file keeps its
// own reason.
TEST(CliReactions, ALineOfNeitherFormatSaysWhatEachFormatExpects) {
    // This tail is expected only where the first line fits neither format. Once the first line is
    // numbered, the file counts as numbered and a later bad line keeps the short reason.
    const std::string neither = ", and the line is no step of a reaction file either: a reaction "
                                "file has steps such as `E + A <=> EA : k1 k2`";
    struct Case {
        const char* content;
        std::string reason; // the start of what follows FILE:LINE:
    };
    // The # case shows that a comment does not open a numbered file: the sign is read as a
    // from-state. The fifth case has a valid reaction step after a numbered line, so it is refused
    // for mixing formats. Reasons that end in a line feed also pin where the message line stops.
    const Case cases[] = {
        {"E + A = EA : k1 k2\n", "1: the from-state \"E\" is not a number" + neither},
        {"# a comment\n1 2 k1\n", "1: the from-state \"#\" is not a number" + neither},
        {"1 2 k1\nhello world\n", "2: the from-state \"hello\" is not a number\n"},
        {"\n\n", "1: the line is empty\n"},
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
        // All cases share one path, so the old text must go first, or a shorter case would keep
        // the tail of a longer one.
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

// The second line has a space at both ends and both lines end in \r\n. The output drops these and
// keeps the fields as written, so it can serve as a tidy numbered file.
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

// A species of a file with steps: the net rate of the steps that change it. Each case is a file
// (an example under examples/, or its text) and either the coefficients its rate law must hold,
// or the refusal it must give, byte for byte.
struct SpeciesCase {
    const char* name;
    // Each case sets either this or text and leaves the other null. The test looks at this one
    // first.
    const char* example; // under examples/, or nullptr for `text`
    const char* text;
    const char* species;
    // A suffix names the species a coefficient multiplies, and _1 marks the term without any:
    // D_A_B = k1*k3 stands for k1*k3*A*B. Each case sets either this or refusal.
    const char* coefficients; // the lines N_... to D = ..., where it has a rate law
    const char* refusal;      // standard error, where it has none
};

class SpeciesOfSteps : public testing::TestWithParam<SpeciesCase> {};

TEST_P(SpeciesOfSteps, IsTheNetRateOfTheStepsThatChangeIt) {
    const SpeciesCase& c = GetParam();
    const QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    if (c.example) {
        path = exampleFile(QLatin1String(c.example));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // No close is needed here, because the QFile ends with this block and so is flushed before
        // the program runs.
        file.write(c.text);
    }
    const CliRun run = runCli({QStringLiteral("--rate-law"), QLatin1String(c.species), path});
    // A refusal is a usage error, status 2, since the file itself is sound and only the species
    // asked for does not fit it. Nothing is left to verify, so the test ends here.
    if (c.refusal) {
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, QByteArray(c.refusal));
        return;
    }
    EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
    // Both searches find the line feed before their text. Starting one past the first and taking
    // end - start bytes drops that line feed and keeps the last one: with start 10 and end 50,
    // bytes 11 to 50 are taken. The expected text therefore ends in a line feed.
    const qsizetype start = run.out.indexOf("\nN_");
    const qsizetype end = run.out.indexOf("\nv = N/D;");
    // A search that fails gives -1, and the slice below would then be cut from the wrong place, so
    // the test stops with the whole output shown.
    ASSERT_TRUE(start >= 0 && end > start) << run.out.constData();
    EXPECT_EQ(run.out.mid(start + 1, end - start), QByteArray(c.coefficients));

    const CliRun verified = runCli(
        {QStringLiteral("--rate-law"), QLatin1String(c.species), QStringLiteral("--verify"), path});
    EXPECT_EQ(verified.exitStatus, 0) << verified.out.constData();
    EXPECT_TRUE(verified.out.endsWith("\nverified\n")) << verified.out.constData();
}

// The two-state result can be checked by hand with E + S <=> ES (k1, k2) and ES <=> E + P (k3,
// k4). The forms stand as E : ES = (k2 + k3) : (k1*S + k4*P), whose sum is D. P forms at k3*ES -
// k4*P*E, which is k3*(k1*S + k4*P) - k4*P*(k2 + k3) = k1*k3*S - k2*k4*P. Asking for S turns both
// signs of N and leaves D alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeciesOfSteps,
    testing::Values(
        // Both steps join E and ES; only the steps tell S's binding from P's release.
        SpeciesCase{"TwoStateMichaelisMenten", "reactions/two_state_michaelis_menten", nullptr, "P",
                    "N_P = -k2*k4;\nN_S = k1*k3;\nD_1 = k2 + k3;\nD_P = k4;\nD_S = k1;\n"
                    "N = N_P*P + N_S*S;\nD = D_1 + D_P*P + D_S*S;\n",
                    nullptr},
        SpeciesCase{"FumaraseTwoState", "reactions/fumarase_two_state", nullptr, "M",
                    "N_F = k1*k3;\nN_M = -k2*k4;\nD_1 = k2 + k3;\nD_F = k1;\nD_M = k4;\n"
                    "N = N_F*F + N_M*M;\nD = D_1 + D_F*F + D_M*M;\n",
                    nullptr},
        // The substrate's velocity is the product's, negated.
        SpeciesCase{"TwoStateSubstrate", "reactions/two_state_michaelis_menten", nullptr, "S",
                    "N_P = k2*k4;\nN_S = -k1*k3;\nD_1 = k2 + k3;\nD_P = k4;\nD_S = k1;\n"
                    "N = N_P*P + N_S*S;\nD = D_1 + D_P*P + D_S*S;\n",
                    nullptr},
        // Q leaves in a one-way step, so no line carries it.
        SpeciesCase{"OneWayProduct", nullptr,
                    "E + A <=> EA : k1 k2\nEA + B <=> EAB : k3 k4\nEAB -> E + P + Q : k5\n", "Q",
                    "N_A_B = k1*k3*k5;\nD_1 = k2*(k4 + k5);\nD_A = k1*(k4 + k5);\n"
                    "D_B = k3*k5;\nD_A_B = k1*k3;\nN = N_A_B*A*B;\n"
                    "D = D_1 + D_A*A + D_B*B + D_A_B*A*B;\n",
                    nullptr},
        SpeciesCase{"AnActivatorFormsNothing", nullptr,
                    "E + S <=> ES : k1 k2\nES + X -> E + X + P : k3\n", "X", nullptr,
                    "lorimel-cli: --rate-law: no step forms or consumes the species \"X\": each "
                    "step that carries it gives it back as it was (an activator), so it forms "
                    "nothing\n"},
        SpeciesCase{"UnknownSpecies", "reactions/two_state_michaelis_menten", nullptr, "Z", nullptr,
                    "lorimel-cli: --rate-law: no step carries the species \"Z\"\n"},
        // The numbered twins have no steps: their refusals stay.
        SpeciesCase{"NumberedTwoStateTwin", nullptr, "1 2 k1*S\n2 1 k2\n2 1 k3\n1 2 k4*P\n", "P",
                    nullptr,
                    "lorimel-cli: --rate-law: the step between the states 1 and 2 carries the "
                    "species \"P\" on some of its parallel lines only\n"},
        SpeciesCase{"NumberedOneWayTwin", "rate_laws/ordered_bi_bi_irreversible", nullptr, "Q",
                    nullptr, "lorimel-cli: --rate-law: no line carries the species \"Q\"\n"}),
    [](const testing::TestParamInfo<SpeciesCase>& param) { return std::string(param.param.name); });

// The rate law's first comment writes the steps a species comes to as reactions of the forms,
// in MATLAB and in the other languages alike.
TEST(CliReactions, TheRateLawNamesTheStepsItComesToAsReactions) {
    // The factor before a step is the net number of molecules it forms. In the second case step 1
    // takes up two S, hence -2 x, and step 2 releases one, which is written without a factor. X
    // stands on both sides of step 2 and stays in the printed reaction. The expected text ends
    // before the closing bracket.
    const struct {
        const char* text;
        const char* species;
        const char* steps;
    } cases[] = {
        {"E + A <=> EA : k1 k2\nEA + B <=> EAB : k3 k4\nEAB -> E + P + Q : k5\n", "Q",
         "(the net rate of step 3 (EAB -> E + P + Q)"},
        {"E + 2 S <=> ES2 : k1 k2\nES2 + X -> E + S + X + P : k3\n", "S",
         "(the net rates of -2 x step 1 (E + 2 S <=> ES2) + step 2 (ES2 + X -> E + X + S + P)"},
    };
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mechanism.txt"));
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        for (const char* language : {"matlab", "python", "latex"}) {
            const CliRun run = runCli({QStringLiteral("--rate-law"), QLatin1String(c.species),
                                       QStringLiteral("--format"), QLatin1String(language), path});
            EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
            // A long comment is broken into lines that continue with % and three spaces, so these
            // are joined again before the search. Only the first 400 bytes are taken, which ties
            // the match to the head of the output.
            const QByteArray joined = run.out.left(400).replace("\n%   ", " ");
            EXPECT_TRUE(joined.contains(c.steps)) << language << ": " << joined.constData();
        }
    }
}

TEST(CliReactions, TheRateLawOfASpeciesAsSbmlConsumesWhatItsStepsConsume) {
    // Two-state Michaelis-Menten: S is consumed, P formed. The dead-end inhibitor's I binds on
    // no cycle, so it stays a modifier; a one-way step's product is declared though no line
    // carries it.
    struct SbmlCase {
        const char* example;
        const char* species;
        // The text expected within the list of reactants. For two substrates it runs across the
        // line break, so it also pins their order and the indentation of the second.
        QByteArray reactants;
        QByteArray modifiers;
    };
    const QByteArray none;
    for (const SbmlCase& c :
         {SbmlCase{"reactions/two_state_michaelis_menten", "P", "species=\"S\" stoichiometry=\"1\"",
                   none},
          SbmlCase{"reactions/dead_end_inhibitor", "P", "species=\"S\" stoichiometry=\"1\"",
                   "<modifierSpeciesReference species=\"I\"/>"},
          SbmlCase{"reactions/ordered_bi_bi_irreversible", "Q",
                   "species=\"A\" stoichiometry=\"1\" constant=\"true\"/>\n"
                   "          <speciesReference species=\"B\" stoichiometry=\"1\"",
                   "<modifierSpeciesReference species=\"P\"/>"}}) {
        const CliRun run = runCli({QStringLiteral("--rate-law"), QLatin1String(c.species),
                                   QStringLiteral("--format"), QStringLiteral("sbml"),
                                   exampleFile(QLatin1String(c.example))});
        EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
        const qsizetype reactants = run.out.indexOf("<listOfReactants>");
        const qsizetype products = run.out.indexOf("<listOfProducts>");
        // The slice below needs both lists, in this order; with a position of -1 it would be taken
        // from the wrong part of the document.
        ASSERT_TRUE(reactants >= 0 && products > reactants) << c.example << run.out.constData();
        // Searching only between the two list tags keeps a match in the products or the species
        // declarations from passing for a reactant.
        EXPECT_TRUE(run.out.mid(reactants, products - reactants).contains(c.reactants))
            << c.example;
        EXPECT_TRUE(run.out.mid(products).contains(
            "<speciesReference species=\"" + QByteArray(c.species) + "\" stoichiometry=\"1\""))
            << c.example;
        // This matters most for Q of the one-way mechanism: the rate law does not contain it, yet
        // the reaction refers to it, so it must be declared.
        EXPECT_TRUE(run.out.contains("<species id=\"" + QByteArray(c.species) + "\"")) << c.example;
        EXPECT_TRUE(run.out.contains(c.modifiers)) << c.example; // an empty one always is
    }
}

} // namespace
} // namespace lorimel
