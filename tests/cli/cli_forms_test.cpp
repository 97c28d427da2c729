// lorimel-cli end to end: --format, --split, --data, --compact and --document, their usage
// errors, the names each language cannot run, and the default script's warning for Octave.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace lorimel {
namespace {

// The complete mechanisms of 6 to 8 states are given longer than the examples, for the slower
// builds (the sanitizers).
constexpr int completeMechanismTimeoutMs = 120000;

// Every pair of `n` states joined both ways, line i naming k<i>.
QString writeComplete(const QTemporaryDir& directory, int n) {
    // The size is part of the name, so one directory can hold several mechanisms, as the last test
    // does with 8 and then 7 states.
    const QString path = directory.filePath(QStringLiteral("complete%1.txt").arg(n));
    std::ofstream file(path.toStdString());
    // Counts the links written, skipping pairs of a state with itself: n states give n(n - 1)
    // links, so 6 states end at k30, 7 at k42 and 8 at k56. For n = 3 the file begins 1 2 k1, 1 3
    // k2, 2 1 k3.
    int line = 0;
    for (int from = 1; from <= n; ++from) {
        for (int to = 1; to <= n; ++to) {
            if (from != to)
                file << from << ' ' << to << " k" << ++line << '\n';
        }
    }
    return path;
}

TEST(CliForms, OptionsThatDoNotApplyAreUsageErrors) {
    struct Case {
        QStringList options;
        const char* message;
    };
    // The rows that pair --data with latex or sympy also give -o, so the complaint about two
    // files, which the bare --data row expects, cannot be the one they meet.
    const Case cases[] = {
        {{"--format", "fortran"},
         "unknown language \"fortran\" for --format: matlab, python, sympy, latex or sbml"},
        {{"--format", "python", "--split"}, "--split shapes the matlab form"},
        {{"--format", "latex", "--data", "-o", "x.tex"}, "--data does not apply to the latex"},
        {{"--format", "sympy", "--data", "-o", "x.py"}, "--data does not apply to the sympy"},
        {{"--format", "latex", "--compact"}, "--compact does not apply to the latex form"},
        {{"--format", "python", "--document"}, "--document does not apply to the python form"},
        {{"--split", "--compact"}, "choose one of --split, --data and --compact"},
        {{"--data"}, "--data writes two files"},
        {{"--compact", "--directed"}, "--directed does not apply to it"},
        {{"--compact", "--verify"}, "--verify checks the default matlab script"},
        {{"--format", "python", "--show", "links"}, "they do not go with --show"},
        {{"--rate-law", "1:2", "--compact"}, "they do not apply to --rate-law"},
        {{"--rate-law", "1:2", "--format", "python", "--verify"}, "--verify checks the matlab"},
    };
    for (const Case& c : cases) {
        QStringList arguments;
        for (const QString& option : c.options)
            arguments << option;
        // This example is one that --data converts without error further down, so a refusal here
        // can come only from the options.
        arguments << exampleFile("michaelis_menten");
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliForms, NewFormsEndLinesWithLineFeedsAlsoWhenSaved) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // --data is left out because it writes a second file and has its own test below. --split and
    // --compact without --format shape the MATLAB script, yet they end lines with \n and are saved
    // as printed, unlike the default script.
    const QStringList forms[] = {
        {"--format", "python"}, {"--format", "sympy"},
        {"--format", "latex"},  {"--split"},
        {"--compact"},          {"--format", "python", "--compact"},
    };
    for (const QStringList& form : forms) {
        // Every form saves over the file of the one before, so the last comparison also shows that
        // an existing file is replaced whole.
        const QString path = directory.filePath(QStringLiteral("out.txt"));
        const CliRun printed = runCli(QStringList(form) << exampleFile("random_bi_bi"));
        const CliRun saved = runCli(QStringList(form)
                                    << QStringLiteral("-o") << path << exampleFile("random_bi_bi"));
        EXPECT_EQ(printed.exitStatus, 0) << printed.err.constData();
        EXPECT_EQ(saved.exitStatus, 0) << saved.err.constData();
        EXPECT_FALSE(printed.out.contains("\r")) << form.join(' ').toStdString();
        EXPECT_EQ(readFile(path), printed.out) << form.join(' ').toStdString();
    }
}

TEST(CliForms, DataWritesTheTermMatrixBesideTheScript) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString script = directory.filePath(QStringLiteral("Expression.m"));
    const CliRun run = runCli(
        {QStringLiteral("--data"), QStringLiteral("-o"), script, exampleFile("michaelis_menten")});
    EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
    // Two states are joined by four links, two each way. R adds up the links of one direction,
    // K(1) + K(4) from 1 to 2 and K(2) + K(3) back, so each state has a single term and counts is
    // [1 1]. The .terms file then holds one row number of R per term, counted from 1. Its expected
    // bytes are given the length 8 because they contain zeros, at which a plain C string would
    // end.
    EXPECT_TRUE(readFile(script).contains("R = [K(1) + K(4); K(2) + K(3)];\ncounts = [1 1];\n"))
        << readFile(script).constData();
    // State 1's term is R(2) = km1 + k2, state 2's R(1) = k1 + km2: 32-bit little-endian.
    EXPECT_EQ(readFile(directory.filePath(QStringLiteral("Expression.terms"))),
              QByteArray("\x02\0\0\0\x01\0\0\0", 8));
    // One state: its tree without links is the term 1, with no factors in the matrix.
    const QString single = directory.filePath(QStringLiteral("one.txt"));
    // A line from state 1 to itself is enough to make a mechanism of one state, and its constant k
    // takes no part in the term.
    std::ofstream(single.toStdString()) << "1 1 k\n";
    const CliRun one = runCli({QStringLiteral("--data"), QStringLiteral("-o"), script, single});
    EXPECT_EQ(one.exitStatus, 0) << one.err.constData();
    EXPECT_TRUE(readFile(script).contains("counts = [1];\nE = zeros(1, 1);\nE(1) = counts(1);\n"))
        << readFile(script).constData();
}

TEST(CliForms, AFileThatCannotBeWrittenKeepsItsOldBytes) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString old = directory.filePath(QStringLiteral("Expression.m"));
    std::ofstream(old.toStdString()) << "old";
    // The data file's place is a folder: neither file is replaced.
    ASSERT_TRUE(QDir(directory.path()).mkdir(QStringLiteral("Expression.terms")));
    // Expression.m by itself could be written, so its old text survives only if the failure of the
    // second file holds back the first.
    const CliRun data =
        runCli({QStringLiteral("--data"), QStringLiteral("-o"), old, exampleFile("random_bi_bi")});
    EXPECT_EQ(data.exitStatus, 1);
    EXPECT_TRUE(data.err.contains("Invalid Output File\nlorimel-cli: cannot write"))
        << data.err.constData();
    EXPECT_EQ(readFile(old), "old");
    // Here the output path is the directory itself. The options are valid, so the status is 1, for
    // a run that failed, and not 2.
    const CliRun python =
        runCli({QStringLiteral("--format"), QStringLiteral("python"), QStringLiteral("-o"),
                directory.path(), exampleFile("random_bi_bi")});
    EXPECT_EQ(python.exitStatus, 1);
    EXPECT_TRUE(python.err.contains("Invalid Output File")) << python.err.constData();
}

TEST(CliForms, EachLanguageWarnsOfTheNamesItCannotRun) {
    const CliRun python = runCli(
        {QStringLiteral("--format"), QStringLiteral("python"), exampleFile("three_state_cycle")});
    EXPECT_EQ(python.exitStatus, 0);
    EXPECT_TRUE(python.err.contains("lorimel-cli: warning: Python cannot run this script because "
                                    "of these rate-constant names (the script spells them as the "
                                    "file does):\n  \"k-1\": it holds '-'; try km1\n"))
        << python.err.constData();
    // Python counts K from 0, so k-1, the second constant, is K[1] here and K(2) in the MATLAB
    // script. Python cannot parse an assignment to k-1, yet the line is written with the file's
    // spelling and the status stays 0.
    EXPECT_TRUE(python.out.contains("    k-1 = K[1]\n"));
    // LaTeX typesets every name; the compact MATLAB script reads K alone.
    for (const QStringList& form : {QStringList{"--format", "latex"}, QStringList{"--compact"}}) {
        const CliRun run = runCli(QStringList(form) << exampleFile("three_state_cycle"));
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.err, "") << form.join(' ').toStdString();
    }
}

// Where the rate fields carry concentrations the forms take C beside K: the warning of
// concentrations stays for the default script alone, and the forms check the constants and the
// species as names of their own.
TEST(CliForms, FormsWithConcentrationsCheckConstantsAndSpecies) {
    const QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    auto write = [&](const char* name, const char* text) {
        const QString path = directory.filePath(QString::fromUtf8(name));
        std::ofstream(path.toStdString()) << text;
        return path;
    };
    // In each rate field the first factor is the constant and the others are concentrations, so
    // this file has the constants k1 to k4 and the species A and B. B*B makes the third link
    // second order in B.
    const QString plain = write("plain.txt", "1 2 k1*A\n2 1 k2\n2 3 k3*B*B\n3 1 k4\n");
    // A species named E overwrites the numerators; B is a constant and a species.
    const QString clashing = write("clashing.txt", "1 2 k1*E\n2 1 B\n2 3 k3*B\n3 1 k4\n");
    const char* concentrationsNote = "this file carries concentrations";
    struct Case {
        QStringList options;
        QString file;
        const char* warning; // nothing: no warning at all
    };
    // The advice depends on the kind of clash: a name that is both constant and species gets a
    // suffix, B_2, and one that meets a variable of the script gets a k in front, kE. The reserved
    // names differ by form, K, C and E for --split, with D and F added for Python.
    const Case cases[] = {
        {{}, plain, concentrationsNote},
        {{"--split"}, plain, nullptr},
        {{"--compact"}, plain, nullptr},
        {{"--format", "python"}, plain, nullptr},
        {{"--format", "sympy"}, plain, nullptr},
        {{"--format", "sympy", "--compact"}, plain, nullptr},
        {{"--format", "latex"}, plain, nullptr},
        {{"--split"},
         clashing,
         "lorimel-cli: warning: MATLAB and Octave cannot run this script because of these "
         "rate-constant and species names (the script spells them as the file does):\n"
         "  \"B\": it is both a rate constant and a species; try B_2\n"
         "  \"E\": the script's own variables are K, C and E; try kE\n"},
        {{"--format", "python"},
         clashing,
         "lorimel-cli: warning: Python cannot run this script because of these rate-constant "
         "and species names (the script spells them as the file does):\n"
         "  \"B\": it is both a rate constant and a species; try B_2\n"
         "  \"E\": the script's own variables are K, C, E, D and F; try kE\n"},
        // The compact MATLAB and Python scripts read K and C alone; LaTeX typesets any name.
        {{"--compact"}, clashing, nullptr},
        {{"--format", "latex"}, clashing, nullptr},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(QStringList(c.options) << c.file);
        const std::string label = (c.options.join(' ') + " " + c.file).toStdString();
        EXPECT_EQ(run.exitStatus, 0) << label;
        // A null warning demands an empty standard error, while a given text has only to occur
        // somewhere in it.
        if (c.warning == nullptr)
            EXPECT_EQ(run.err, "") << label;
        else
            EXPECT_TRUE(run.err.contains(c.warning)) << label << ": " << run.err.constData();
    }
    // The Python form takes C and spells a rate as the constant times its concentrations.
    const CliRun python = runCli({QStringLiteral("--format"), QStringLiteral("python"), plain});
    EXPECT_TRUE(python.out.contains("def expression(K, C):\n")) << python.out.constData();
    // B is the second species after A, and Python counts from 0, hence C[1].
    EXPECT_TRUE(python.out.contains("    B = C[1]\n")) << python.out.constData();
    const CliRun latex = runCli({QStringLiteral("--format"), QStringLiteral("latex"), plain});
    // LaTeX gathers the repeated factor of k3*B*B into a square.
    EXPECT_TRUE(latex.out.contains("k_{3}[\\mathrm{B}]^{2}")) << latex.out.constData();
}

TEST(CliForms, PrintsTheRateLawInEveryLanguage) {
    const QString mechanism = exampleFile("rate_laws/ordered_bi_bi");
    struct Case {
        const char* language;
        const char* part;
    };
    // The numerator N is the forward product minus the reverse one, so it is 0 when
    // k1*k3*k5*k7*A*B equals k2*k4*k6*k8*P*Q, which is equilibrium. The sympy row checks something
    // else, the order of the concentration symbols.
    const Case cases[] = {
        {"python", "    N_A_B = k1*k3*k5*k7\n    N_P_Q = -k2*k4*k6*k8\n"
                   "    N = N_A_B*A*B + N_P_Q*P*Q\n"},
        {"sympy", "C = [sympy.Symbol(\"A\"), sympy.Symbol(\"B\"), sympy.Symbol(\"P\"), "
                  "sympy.Symbol(\"Q\")]\n"},
        {"latex", "N &= k_{1} k_{3} k_{5} k_{7} [\\mathrm{A}] [\\mathrm{B}] - k_{2} k_{4} k_{6} "
                  "k_{8} [\\mathrm{P}] [\\mathrm{Q}] \\\\\n"},
    };
    for (const Case& c : cases) {
        const CliRun run =
            runCli({QStringLiteral("--rate-law"), QStringLiteral("P"), QStringLiteral("--format"),
                    QString::fromLatin1(c.language), mechanism});
        EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
        EXPECT_TRUE(run.out.contains(c.part)) << run.out.constData();
    }
}

TEST(CliForms, LatexRefusesMoreTermsThanAPageHolds) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A complete mechanism of n states has n^(n - 2) spanning trees, and each state's numerator
    // has one term per tree. For 6 states that is 6^4 = 1296, over the limit of 1000, while 5
    // states would give 125.
    const CliRun run =
        runCli({QStringLiteral("--format"), QStringLiteral("latex"), writeComplete(directory, 6)},
               completeMechanismTimeoutMs);
    // The options are valid and it is the mechanism that does not fit, so the status is 1, and not
    // even the beginning of a document is printed.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("the LaTeX form holds at most 1000 terms, since no page holds "
                                 "a longer sum, and the numerators of this mechanism have 1296 "
                                 "times 6"))
        << run.err.constData();
}

TEST(CliForms, SplitStatementsHoldAtMostAThousandTerms) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const CliRun run = runCli({QStringLiteral("--split"), writeComplete(directory, 7)},
                              completeMechanismTimeoutMs);
    ASSERT_EQ(run.exitStatus, 0) << run.err.constData();
    // The count keeps the test from passing on output without a single numerator line. 7 states
    // give 7^5 = 16807 terms each, which at 1000 to a statement need at least 17 statements, so 7
    // numerators need 119.
    qsizetype statements = 0;
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.startsWith("E(")) {
            ++statements;
            // E(i) = E(i) + 1000 terms
            EXPECT_LE(line.count(" + ") + 1, 1001) << line.left(40).constData();
        }
    }
    // 16807 terms per numerator, five pieces of 4096 patterns: 5 statements of <= 1000 each.
    EXPECT_GE(statements, 7 * 17);
}

TEST(CliForms, TheDefaultScriptWarnsWhenOctaveCannotParseIt) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString mechanism = writeComplete(directory, 8);
    // Each of the 8 numerators has 8^6 = 262144 terms, well over the 30000 or so named in the
    // message. The save still ends with status 0, as the warning only points to --split.
    const CliRun run = runCli(
        {QStringLiteral("-o"), directory.filePath(QStringLiteral("Expression.m")), mechanism},
        completeMechanismTimeoutMs);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.err.contains("lorimel-cli: warning: a numerator of this script has up to "
                                 "262144 terms in one statement, more than GNU Octave's parser "
                                 "takes (about 30000); --split"))
        << run.err.constData();
    // 7 states stay below that limit with 16807 terms, so the same default script must come
    // without a word on standard error.
    const CliRun small = runCli({writeComplete(directory, 7)}, completeMechanismTimeoutMs);
    EXPECT_EQ(small.err, "");
}

} // namespace
} // namespace lorimel
