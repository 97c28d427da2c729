// lorimel-cli --format with fast links and no --rate-law, as a user runs it: every form's
// fraction at rapid equilibrium in each language, the default script's note, and the errors
// with their exit status and nothing written. The clients run the forms in tests/clients.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

QString rapidExample(const char* name) {
    return exampleFile(QStringLiteral("rapid_equilibrium/") + QLatin1String(name));
}

QStringList fastArguments(const char* language, const char* fast) {
    QStringList arguments{QStringLiteral("--format"), QLatin1String(language)};
    if (fast)
        arguments << QStringLiteral("--rapid-equilibrium") << QLatin1String(fast);
    return arguments;
}

TEST(CliEquilibriumFractions, EachLanguageWritesTheFormsAtEquilibrium) {
    // The rapid-equilibrium ordered bi-bi: E, EA and EAB in the ratios K_iA K_B : K_B A : AB.
    const QString orderedBiBi = rapidExample("ordered_bi_bi");
    const struct {
        const char* language;
        const char* fast;
        const char* firstLine;
        QByteArray sums;
    } cases[] = {
        {"python", "1:2,2:3", "\"\"\"Steady-state fractions at rapid equilibrium",
         "    E[0] = k2*k4\n    E[1] = k1*A*k4\n    E[2] = k3*B*k1*A\n"},
        {"matlab", "1:2,2:3", "function [E F D] = Expression(K, C)",
         "E(1) = k2*k4;\nE(2) = k1*A*k4;\nE(3) = k3*B*k1*A;\n"},
        {"sympy", "1:2,2:3", "\"\"\"Steady-state fractions at rapid equilibrium",
         "    sympy.sympify(k2*k4),\n    sympy.sympify(k1*A*k4),\n"
         "    sympy.sympify(k3*B*k1*A),\n"},
        {"latex", "1:2,2:3", "% Rapid equilibrium",
         "E_{1} &= k_{2} k_{4} \\\\\nE_{2} &= k_{1} [\\mathrm{A}] k_{4} \\\\\n"},
        // Only B's binding fast: E leaves the segment (EA, EAB) by k2 from EA and kcat from EAB,
        // each weighted by its form's share.
        {"python", "2:3", "\"\"\"Steady-state fractions at rapid equilibrium",
         "    E[0] = k2*k4+kcat*k3*B\n    E[1] = k4*k1*A\n    E[2] = k3*B*k1*A\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(fastArguments(c.language, c.fast) << orderedBiBi);
        EXPECT_EQ(run.exitStatus, 0) << c.language;
        EXPECT_EQ(run.err, QByteArray()) << c.language;
        EXPECT_TRUE(run.out.startsWith(c.firstLine)) << run.out.constData();
        EXPECT_TRUE(run.out.contains(c.sums)) << run.out.constData();
        EXPECT_TRUE(run.out.contains("Rapid equilibrium: the fast link"));
    }
    // A reaction file's fast steps need no option, and -o saves the printed bytes.
    const QString henri = rapidExample("henri_michaelis_menten_reactions");
    const CliRun printed = runCli(fastArguments("python", nullptr) << henri);
    EXPECT_EQ(printed.exitStatus, 0);
    EXPECT_TRUE(printed.out.contains("    # E[1]: ES (state 2)\n"));
    EXPECT_TRUE(printed.out.contains("    E[0] = K_S\n    E[1] = S\n"));
    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("fractions.py"));
    const CliRun save =
        runCli(fastArguments("python", nullptr) << QStringLiteral("-o") << saved << henri);
    EXPECT_EQ(save.exitStatus, 0);
    EXPECT_EQ(save.out, QByteArray());
    EXPECT_EQ(readFile(saved), printed.out);
}

TEST(CliEquilibriumFractions, TheDefaultScriptSaysItIsTheFullSteadyState) {
    const char* note = "lorimel-cli: note: the file marks fast steps, and the Expression script "
                       "is the full steady state; --format matlab, python, sympy or latex writes "
                       "the fractions with them at equilibrium\n";
    const CliRun fast = runCli({rapidExample("ordered_bi_bi_a_fast_reactions")});
    EXPECT_EQ(fast.exitStatus, 0);
    // The script as it was, after the warning about its concentrations.
    EXPECT_TRUE(fast.out.startsWith("function [E F D] = Expression(K)\r\n"));
    EXPECT_TRUE(fast.err.endsWith(note)) << fast.err.constData();
    const CliRun slow = runCli({exampleFile(QStringLiteral("reactions/ordered_bi_bi"))});
    EXPECT_EQ(slow.exitStatus, 0);
    EXPECT_FALSE(slow.err.contains("note")) << slow.err.constData();
}

TEST(CliEquilibriumFractions, FormsThatDoNotFitAreRefused) {
    const QTemporaryDir dir;
    const QString dashed = dir.filePath(QStringLiteral("dashed.txt"));
    QFile file(dashed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 2 k1*A\n2 1 k-1\n2 1 k2\n");
    file.close();
    // A constant that would hide the function the forms add with.
    const QString summed = dir.filePath(QStringLiteral("summed.txt"));
    QFile other(summed);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("1 2 k1*A\n2 1 sum\n2 1 k2\n");
    other.close();
    const QString orderedBiBi = rapidExample("ordered_bi_bi");
    const struct {
        QStringList arguments;
        int exitStatus;
        QByteArray errStart;
    } cases[] = {
        {fastArguments("python", "1:2") << QStringLiteral("--compact") << orderedBiBi, 2,
         "lorimel-cli: the fractions at rapid equilibrium are written expanded"},
        {fastArguments("matlab", "1:2") << QStringLiteral("--split") << orderedBiBi, 2,
         "lorimel-cli: the fractions at rapid equilibrium are written expanded"},
        {fastArguments("python", "9:1") << orderedBiBi, 2,
         "lorimel-cli: --rapid-equilibrium: the link 9:1 names state 9, and the states are 1 to "
         "3\n"},
        {fastArguments("python", "1:2") << dashed, 1,
         "lorimel-cli: the fractions at rapid equilibrium spell the file's names, and "
         "\"k-1\" cannot be a variable"},
        {fastArguments("matlab", "1:2") << summed, 1,
         "lorimel-cli: the fractions at rapid equilibrium spell the file's names, and "
         "\"sum\" cannot be a variable"},
        {{QStringLiteral("--rapid-equilibrium"), QStringLiteral("1:2"), orderedBiBi},
         2,
         "lorimel-cli: --rapid-equilibrium sets fast links of a rate law, of the fractions or "
         "of a diagram"},
        {fastArguments("sbml", "1:2") << orderedBiBi, 2,
         "lorimel-cli: --rapid-equilibrium sets fast links"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, QByteArray()) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.errStart)) << run.err.constData();
    }
}

} // namespace
} // namespace lorimel
