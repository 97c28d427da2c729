// lorimel-cli end to end: --format, --split, --data, --compact and --document, their usage
// errors, the names each language cannot run, and the default script's warning for Octave.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The tests here start the built lorimel-cli in a child process through runCli, then judge it by
// its exit code, its two output streams and the files it saved. An exit code of 0 goes with a
// script, even one that brings a warning; 1 with a mechanism the chosen form cannot hold; 2 with
// options that do not fit together. Mechanisms come from the examples folder, or from
// writeComplete when a test needs a known, large number of terms: n states joined both ways give
// n^(n-2) terms per numerator.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliRun runCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(LORIMEL_PROGRAM_DIR "/lorimel-cli"), arguments);
    // An EXPECT, since gtest's ASSERT cannot be used in a function that returns a value. The wait
    // also returns false when the program could not be started. QProcess buffers both streams
    // meanwhile, so a long script does not block on a full pipe.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QString example(const char* name) {
    return QStringLiteral(LORIMEL_SOURCE_DIR "/examples/") + QString::fromLatin1(name);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Binary mode keeps any carriage return for the comparisons. A file that cannot be opened reads as
// an empty string, so a missing output shows up as a mismatch.
std::string fileBytes(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Every pair of `n` states joined both ways, line i naming k<i>.
QString writeComplete(const QTemporaryDir& directory, int n) {
    // The name carries n, so mechanisms of different sizes can share one directory. The file goes
    // when the directory object does, so that object must outlive the run.
    const QString path = directory.filePath(QStringLiteral("complete%1.txt").arg(n));
    std::ofstream file(path.toStdString());
    int line = 0;
    for (int from = 1; from <= n; ++from) {
        for (int to = 1; to <= n; ++to) {
            // Skipping the diagonal leaves n(n-1) lines. For n = 3 they are 1 2 k1, 1 3 k2, 2 1
            // k3, 2 3 k4, 3 1 k5 and 3 2 k6.
            if (from != to)
                file << from << ' ' << to << " k" << ++line << '\n';
        }
    }
    // The stream's destructor flushes and closes the file on return, so it is complete before the
    // caller starts the program on it.
    return path;
}

TEST(CliForms, OptionsThatDoNotApplyAreUsageErrors) {
    struct Case {
        QStringList options;
        std::string message;
    };
    // The messages are fragments, looked for anywhere in the error text. The latex and sympy rows
    // with --data also give -o, which keeps them apart from the row where --data stands alone.
    const Case cases[] = {
        {{"--format", "fortran"}, "unknown language \"fortran\" for --format"},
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
    };
    for (const Case& c : cases) {
        QStringList arguments;
        for (const QString& option : c.options)
            arguments << option;
        arguments << example("michaelis_menten.txt");
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        // Nothing may reach standard output, where a caller redirecting it would take it for a
        // script.
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliForms, NewFormsEndLinesWithLineFeedsAlsoWhenSaved) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QStringList forms[] = {
        {"--format", "python"}, {"--format", "sympy"},
        {"--format", "latex"},  {"--split"},
        {"--compact"},          {"--format", "python", "--compact"},
    };
    for (const QStringList& form : forms) {
        // Every form saves to the same path, so a save must replace the previous form's text
        // entirely or the comparison below fails.
        const QString path = directory.filePath(QStringLiteral("out.txt"));
        const CliRun printed = runCli(QStringList(form) << example("random_bi_bi.txt"));
        const CliRun saved = runCli(QStringList(form)
                                    << QStringLiteral("-o") << path << example("random_bi_bi.txt"));
        EXPECT_EQ(printed.exitCode, 0) << printed.err;
        EXPECT_EQ(saved.exitCode, 0) << saved.err;
        EXPECT_FALSE(contains(printed.out, "\r")) << form.join(' ').toStdString();
        // Equality with the printed text, just shown to hold no carriage return, proves the same
        // of the saved file.
        EXPECT_EQ(fileBytes(path), printed.out) << form.join(' ').toStdString();
    }
}

TEST(CliForms, DataWritesTheTermMatrixBesideTheScript) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString script = directory.filePath(QStringLiteral("Expression.m"));
    const CliRun run = runCli(
        {QStringLiteral("--data"), QStringLiteral("-o"), script, example("michaelis_menten.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(contains(fileBytes(script), "R = [K(1) + K(4); K(2) + K(3)];\ncounts = [1 1];\n"))
        << fileBytes(script);
    // State 1's term is R(2) = km1 + k2, state 2's R(1) = k1 + km2: 32-bit little-endian.
    EXPECT_EQ(fileBytes(directory.filePath(QStringLiteral("Expression.terms"))),
              std::string("\x02\0\0\0\x01\0\0\0", 8));
}

TEST(CliForms, EachLanguageWarnsOfTheNamesItCannotRun) {
    const CliRun python = runCli(
        {QStringLiteral("--format"), QStringLiteral("python"), example("three_state_cycle.txt")});
    EXPECT_EQ(python.exitCode, 0);
    EXPECT_TRUE(contains(python.err, "lorimel-cli: warning: Python cannot run this script because "
                                     "of these rate-constant names (the script spells them as the "
                                     "file does):\n  \"k-1\": it holds '-'; try km1\n"))
        << python.err;
    // The warning changes nothing in the script: the name stays as the mechanism file spells it.
    // Python counts from zero, so K[1] is the second constant.
    EXPECT_TRUE(contains(python.out, "    k-1 = K[1]\n"));
    // LaTeX typesets every name; the compact MATLAB script reads K alone.
    for (const QStringList& form : {QStringList{"--format", "latex"}, QStringList{"--compact"}}) {
        const CliRun run = runCli(QStringList(form) << example("three_state_cycle.txt"));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "") << form.join(' ').toStdString();
    }
}

TEST(CliForms, LatexRefusesMoreTermsThanAPageHolds) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // Six states give 6^4 = 1296 terms per numerator, and six numerators make the 7776 of the
    // message.
    const CliRun run =
        runCli({QStringLiteral("--format"), QStringLiteral("latex"), writeComplete(directory, 6)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(contains(run.err, "the LaTeX form holds at most 1000 terms, since no page holds "
                                  "a longer sum, and the numerators of this mechanism have 7776"))
        << run.err;
}

TEST(CliForms, SplitStatementsHoldAtMostAThousandTerms) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const CliRun run = runCli({QStringLiteral("--split"), writeComplete(directory, 7)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::size_t statements = 0;
    std::size_t start = 0;
    while (start < run.out.size()) {
        const std::size_t end = run.out.find('\n', start);
        const std::string line = run.out.substr(start, end - start);
        if (line.starts_with("E(")) {
            ++statements;
            // Counting starts at one because n separators join n + 1 terms. "E(1) = E(1) + a + b"
            // has two separators and counts as three, the repeated E(1) included, which is why the
            // limit below is 1001.
            std::size_t terms = 1;
            for (std::size_t at = line.find(" + "); at != std::string::npos;
                 at = line.find(" + ", at + 1))
                ++terms;
            EXPECT_LE(terms, 1001u) << line.substr(0, 40); // E(i) = E(i) + 1000 terms
        }
        start = end + 1;
    }
    // 16807 terms per numerator, five pieces of 4096 patterns: 5 statements of <= 1000 each.
    EXPECT_GE(statements, 7u * 17);
}

TEST(CliForms, TheDefaultScriptWarnsWhenOctaveCannotParseIt) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // Eight states give 8^6 = 262144 terms per numerator, the number the warning must quote.
    const QString mechanism = writeComplete(directory, 8);
    const CliRun run = runCli(
        {QStringLiteral("-o"), directory.filePath(QStringLiteral("Expression.m")), mechanism});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(contains(run.err, "lorimel-cli: warning: a numerator of this script has up to "
                                  "262144 terms in one statement, more than GNU Octave's parser "
                                  "takes (about 30000); --split"))
        << run.err;
    // Seven states give 7^5 = 16807 terms, below the parser's limit of about 30000, so the error
    // stream must stay empty.
    const CliRun small = runCli({writeComplete(directory, 7)});
    EXPECT_EQ(small.err, "");
}

} // namespace
