// lorimel-cli --cycles and --check-detailed-balance as a user runs them: the text and JSON of a
// cycle, detailed balance on the textbook schemes, the bound on the cycles listed, and every
// bad input and usage error with its exit status and nothing written.
#include "tests/common/cli_run.h"
#include "tests/common/cycle_scheme.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include "cycles/independent_cycles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace lorimel {
namespace {

// Creates or overwrites a file in dir and returns its full path. WriteOnly truncates, so a test
// may write the same name again with other content. The QFile closes as it leaves scope, which
// puts the bytes on disk before the caller can hand the path to a run. A failed open is recorded
// but does not stop the test.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Gives all six constants of the three-state cycle. The comment line in the middle has to be
// skipped without a message, since the run that reads these values expects nothing on its error
// output.
const QByteArray threeStateValues = "k1 = 2\nk-1 = 1\nk2 = 3\nk-2 = 1\n# a comment\nk3 = 1\n"
                                    "k-3 = 1\n";

TEST(CliCycles, TextOfACycleWithAndWithoutValuesPrintedAndSaved) {
    const QTemporaryDir dir;
    const QString mechanism = exampleFile(QStringLiteral("three_state_cycle"));
    // Pi+ multiplies the constants met on the way 1 -> 2 -> 3 -> 1, Pi- those of the way back, 1
    // -> 3 -> 2 -> 1, which is why k-3 comes first. The run with values must begin with this same
    // text, so it serves there as a prefix.
    const QByteArray symbolic = "1 cycle, 1 of them independent\n"
                                "\n"
                                "cycle 1 2 3 (independent)\n"
                                "  Pi+ = k1*k2*k3\n"
                                "  Pi- = k-3*k-2*k-1\n"
                                "  chi = ln((k1*k2*k3)/(k-3*k-2*k-1))\n";
    const CliRun plain = runCli({QStringLiteral("--cycles"), mechanism});
    EXPECT_EQ(plain.exitStatus, 0);
    EXPECT_EQ(plain.err, QByteArray());
    EXPECT_EQ(plain.out, symbolic);

    // D = 12: the in-tree sums of the states are 3, 3 and 6.
    const QString values = writeFile(dir, "values.txt", threeStateValues);
    // Pi+ = 2*3*1 = 6 and Pi- = 1*1*1 = 1, so chi = ln 6. With these constants the in-tree sums
    // come to 5, 5 and 10, together 20, which gives J+ = 6/20 = 0.3, J- = 1/20 = 0.05 and p3 =
    // 10/20 = 0.5. The step 1 -> 3 runs against the cycle: p1*k-3 - p3*k3 = 0.25 - 0.5 = -0.25.
    const CliRun numbers =
        runCli({QStringLiteral("--cycles"), QStringLiteral("--values"), values, mechanism});
    EXPECT_EQ(numbers.exitStatus, 0);
    EXPECT_EQ(numbers.err, QByteArray());
    EXPECT_EQ(numbers.out, symbolic + "  at these values: Pi+ = 6, Pi- = 1, chi = 1.79175946923\n"
                                      "  J+ = 0.3, J- = 0.05, J = 0.25\n"
                                      "\n"
                                      "state fractions\n"
                                      "  p1 = 0.25\n"
                                      "  p2 = 0.25\n"
                                      "  p3 = 0.5\n"
                                      "\n"
                                      "net flux of each step, from its lower to its upper state\n"
                                      "  1 -> 2: 0.25\n"
                                      "  1 -> 3: -0.25\n"
                                      "  2 -> 3: 0.25\n");

    const QString saved = dir.filePath(QStringLiteral("cycles.txt"));
    // With -o the same bytes go to the file and both output streams stay empty; adding the two
    // streams checks them in one comparison.
    const CliRun toFile = runCli({QStringLiteral("--cycles"), QStringLiteral("--values"), values,
                                  QStringLiteral("-o"), saved, mechanism});
    EXPECT_EQ(toFile.exitStatus, 0);
    EXPECT_EQ(toFile.out + toFile.err, QByteArray());
    EXPECT_EQ(readFile(saved), numbers.out);
}

// The JSON object's keys and numbers, a one-way cycle's infinite force as null, and the 17
// digits that read back the same double.
TEST(CliCycles, JsonHoldsEveryNumberAndNullForTheInfinite) {
    const QTemporaryDir dir;
    // Only the link between 3 and 4 has lines for both directions. The cycle 1 2 3 has none for
    // its way back, so Pi- is 0 and the force ln(6/0) is infinite, a value JSON has no number for.
    const QString mechanism = writeFile(dir, "m.txt", "1 2 a\n2 3 b\n3 1 c\n3 4 d\n4 3 e\n");
    const QString values = writeFile(dir, "v.txt", "a = 1\nb = 2\nc = 3\nd = 0.1\ne = 0.7\n");
    const CliRun run = runCli({QStringLiteral("--cycles"), QStringLiteral("--values"), values,
                               QStringLiteral("--format"), QStringLiteral("json"), mechanism});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, QByteArray());
    QJsonParseError error;
    // A parse error leaves an empty object, so the error is asserted before any value is looked
    // up; otherwise each lookup would fail with a misleading message.
    const QJsonObject object = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    // QJsonObject returns its keys sorted, so this fixes the exact set of keys but not the order
    // in which they are written.
    EXPECT_EQ(object.keys(), (QStringList{"cycles", "fractions", "steps"}));

    const QJsonArray cycles = object.value(QStringLiteral("cycles")).toArray();
    ASSERT_EQ(cycles.size(), 1);
    const QJsonObject cycle = cycles.at(0).toObject();
    EXPECT_EQ(cycle.value(QStringLiteral("states")).toArray(), (QJsonArray{1, 2, 3}));
    EXPECT_TRUE(cycle.value(QStringLiteral("independent")).toBool());
    EXPECT_EQ(cycle.value(QStringLiteral("pi_plus")).toDouble(), 6.0);
    EXPECT_EQ(cycle.value(QStringLiteral("pi_minus")).toDouble(), 0.0);
    EXPECT_TRUE(cycle.value(QStringLiteral("force")).isNull());
    // One way round: all of the cycle's flux is net, and it is the flux of every step on it.
    const double net = cycle.value(QStringLiteral("net_flux")).toDouble();
    // In numbers: the in-tree sums are b*c*e = 4.2, a*c*e = 2.1, a*b*e = 1.4 and a*b*d = 0.2,
    // together 7.9, and the net flux is 6*0.7/7.9, about 0.532. The test compares the fluxes with
    // each other instead of with a rounded figure.
    EXPECT_GT(net, 0);
    EXPECT_EQ(cycle.value(QStringLiteral("flux_plus")).toDouble(), net);
    EXPECT_EQ(cycle.value(QStringLiteral("flux_minus")).toDouble(), 0.0);

    const QJsonArray fractions = object.value(QStringLiteral("fractions")).toArray();
    ASSERT_EQ(fractions.size(), 4);
    double total = 0;
    for (const QJsonValue fraction : fractions)
        total += fraction.toDouble();
    EXPECT_NEAR(total, 1.0, 1e-15);
    // State 4 is only left for 3: p4 e = p3 d.
    EXPECT_NEAR(fractions.at(3).toDouble() * 0.7, fractions.at(2).toDouble() * 0.1, 1e-16);

    // Each step is listed from its lower to its upper state, while the cycle passes from 3 to 1,
    // so the step 1 -> 3 carries the net flux with a minus sign. The link between 3 and 4 lies on
    // no cycle, and at steady state its two directions cancel.
    const struct {
        int from;
        int to;
        double sign; // of the cycle's net flux in the step; 0: off the cycle
    } steps[] = {{1, 2, 1}, {1, 3, -1}, {2, 3, 1}, {3, 4, 0}};
    const QJsonArray listed = object.value(QStringLiteral("steps")).toArray();
    ASSERT_EQ(listed.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject step = listed.at(i).toObject();
        EXPECT_EQ(step.value(QStringLiteral("from")).toInt(), steps[i].from);
        EXPECT_EQ(step.value(QStringLiteral("to")).toInt(), steps[i].to);
        EXPECT_NEAR(step.value(QStringLiteral("net_flux")).toDouble(), steps[i].sign * net, 1e-16);
    }
}

// Rate constants from state energies and link barriers obey detailed balance; raising one
// step's constant names exactly the independent cycles through its link.
TEST(CliCycles, DetailedBalanceNamesTheCyclesThroughAPerturbedStep) {
    // For each scheme the test builds constants that satisfy detailed balance, expects the check
    // to pass, then doubles one constant and predicts the whole report of the failure. The graph
    // read here and the mechanism file given to the program share one name, so both describe the
    // same scheme.
    for (const char* name : {"two_site_cube", "hill_eight_state", "channel_with_leak"}) {
        const testing::CycleScheme scheme = testing::readCycleScheme(name);
        const QTemporaryDir dir;
        // The generator is made anew with a fixed seed for each scheme, so the numbers of one
        // scheme do not depend on which schemes ran before it.
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> energy(0.0, 3.0);
        std::vector<double> free(static_cast<std::size_t>(scheme.graph.stateCount()));
        for (double& g : free)
            g = energy(random);
        std::vector<double> constants(scheme.variables.constants.size());
        for (const GraphLink& link : scheme.graph.links()) {
            const double barrier = 3.0 + energy(random);
            // The constant from i to j is exp(G_i - B), with one barrier B for both directions of
            // the link. B cancels in the ratio of the two, leaving exp(G_i - G_j), and around any
            // closed cycle these ratios multiply to exp(0) = 1, so the force vanishes. States
            // count from 1 and the energies from 0, hence the - 1.
            for (const GraphDirection& direction : link.directions)
                constants[scheme.variables.lines[direction.transitions.front()].constant] =
                    std::exp(free[static_cast<std::size_t>(direction.step.from - 1)] - barrier);
        }
        // Writes the constants under their names and sets each species to 1, so that
        // concentrations add nothing to a force. Seventeen significant digits bring back the same
        // double; QByteArray's default of six would leave errors near 1e-6 in the constants, far
        // above the 1e-12 allowed for a force. Each call overwrites the same values.txt, so the
        // balanced run has to be finished before the perturbed values are written.
        auto valuesFile = [&](const std::vector<double>& at) {
            QByteArray text;
            for (std::size_t i = 0; i < at.size(); ++i)
                text += QByteArray::fromStdString(scheme.variables.constants[i]) + " = " +
                        QByteArray::number(at[i], 'g', 17) + "\n";
            for (const std::string& species : scheme.variables.species)
                text += QByteArray::fromStdString(species) + " = 1\n";
            return writeFile(dir, "values.txt", text);
        };
        const QString mechanism = exampleFile(QStringLiteral("cycles/") + QLatin1String(name));
        // The expected text takes the number and the order of the cycles from the library's own
        // function, so this test checks how the program reports the set, not how the set is
        // chosen.
        const std::vector<Cycle> independent = independentCycles(scheme.graph);

        const CliRun balanced =
            runCli({QStringLiteral("--check-detailed-balance"), QStringLiteral("--values"),
                    valuesFile(constants), mechanism});
        EXPECT_EQ(balanced.exitStatus, 0) << name << balanced.out.toStdString();
        EXPECT_EQ(balanced.out, "detailed balance holds: the force of each of the " +
                                    QByteArray::number(independent.size()) +
                                    " independent cycles vanishes at these values (|chi| <= "
                                    "1e-12)\n");

        const std::size_t link = scheme.graph.links().size() / 2;
        std::vector<double> perturbed = constants;
        const std::size_t line = scheme.graph.links()[link].directions.front().transitions.front();
        // Doubling one constant puts a factor of 2 into just one of the two products of every
        // cycle through this link. Cycles that avoid the link keep a force of zero and must not
        // appear in the report.
        perturbed[scheme.variables.lines[line].constant] *= 2;
        QByteArray expected = "detailed balance fails: these independent cycles have a force "
                              "(|chi| > 1e-12) at these values\n";
        // Builds the report's lines in the order of the independent cycles. Entry i of a cycle's
        // links is the link by which it leaves entry i of its states. If the state found that way
        // is where the doubled direction starts, the factor stands in Pi+ and chi is ln 2;
        // otherwise it stands in Pi- and chi is -ln 2.
        for (const Cycle& cycle : independent) {
            if (std::find(cycle.links.begin(), cycle.links.end(), link) == cycle.links.end())
                continue;
            // One space here and one before each state give the line its indent of two, as in "  1
            // 2 3: chi = ...".
            expected += " ";
            for (std::int32_t state : cycle.states)
                expected += " " + QByteArray::number(state);
            // The force is ln 2 one way or the other.
            const bool plus = cycle.states[static_cast<std::size_t>(
                                  std::find(cycle.links.begin(), cycle.links.end(), link) -
                                  cycle.links.begin())] ==
                              scheme.graph.links()[link].directions.front().step.from;
            expected += QByteArray(": chi = ") + (plus ? "" : "-") + "0.69314718056\n";
        }
        const CliRun broken =
            runCli({QStringLiteral("--check-detailed-balance"), QStringLiteral("--values"),
                    valuesFile(perturbed), mechanism});
        // A failed check is a result and not an input error: it exits with 1 like bad input does,
        // but the report goes to standard output and the error output stays empty.
        EXPECT_EQ(broken.exitStatus, 1) << name;
        EXPECT_EQ(broken.err, QByteArray());
        EXPECT_EQ(broken.out, expected) << name;
    }
}

// The grid of 4 by 8 states has 114,069 cycles: past the bound only its 21 independent cycles
// are listed, and --all-cycles lists every one.
TEST(CliCycles, PastTheBoundOnlyTheIndependentSet) {
    const QTemporaryDir dir;
    QByteArray grid;
    auto step = [&](int a, int b) {
        for (const auto& [from, to] : {std::pair(a, b), std::pair(b, a)})
            grid += QByteArray::number(from) + " " + QByteArray::number(to) + " k" +
                    QByteArray::number(from) + "_" + QByteArray::number(to) + "\n";
    };
    // States are numbered row by row from 1, so the one below state 1 is state 9. Linking each
    // state only to its right and lower neighbours adds every link once: 4*7 + 3*8 = 52 links on
    // 32 states, and 52 - 32 + 1 = 21 independent cycles.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column) {
            const int state = row * 8 + column + 1;
            if (column < 7)
                step(state, state + 1);
            if (row < 3)
                step(state, state + 8);
        }
    const QString mechanism = writeFile(dir, "grid.txt", grid);
    const CliRun run = runCli({QStringLiteral("--cycles"), mechanism});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, QByteArray());
    // The first cycle is the top left square of the grid, 1 2 10 9. The header says "more than
    // 100000" and not the exact number, which only the run with --all-cycles states.
    EXPECT_TRUE(run.out.startsWith("more than 100000 cycles; the 21 independent ones follow "
                                   "(--all-cycles lists every cycle)\n\ncycle 1 2 10 9 "
                                   "(independent)\n"));
    // The newline in front keeps the word in the header line from being counted, so this counts
    // cycle entries only. With the next line it shows that each entry listed is an independent
    // one.
    EXPECT_EQ(run.out.count("\ncycle "), 21);
    EXPECT_EQ(run.out.count(" (independent)\n"), 21);

    const QString saved = dir.filePath(QStringLiteral("all.txt"));
    const CliRun all = runCli({QStringLiteral("--cycles"), QStringLiteral("--all-cycles"),
                               QStringLiteral("-o"), saved, mechanism});
    EXPECT_EQ(all.exitStatus, 0);
    const QByteArray listed = readFile(saved);
    EXPECT_TRUE(listed.startsWith("114069 cycles, 21 of them independent\n"));
    EXPECT_EQ(listed.count("\ncycle "), 114069);
    EXPECT_EQ(listed.count(" (independent)\n"), 21);
}

// One faulty pair of a mechanism and a values file, with the message expected for it. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadInput {
    const char* name;
    QByteArray mechanism;
    QByteArray values;
    QByteArray err; // after "Invalid Values File\nPATH: " or the mechanism's "PATH:"
    // Chooses which of the two files the expected heading and path name.
    bool mechanismAtFault;
};

class CliCyclesBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CliCyclesBadInput, NamesTheLineAndTheReasonAndWritesNothing) {
    const BadInput& c = GetParam();
    const QTemporaryDir dir;
    const QString mechanism = writeFile(dir, "m.txt", c.mechanism);
    const QString values = writeFile(dir, "v.txt", c.values);
    const QString saved = dir.filePath(QStringLiteral("out.txt"));
    // Both modes read the two files before they differ in what they compute, so the same input
    // must give the same message and status in each.
    for (const char* mode : {"--cycles", "--check-detailed-balance"}) {
        const CliRun run = runCli({QLatin1String(mode), QStringLiteral("--values"), values,
                                   QStringLiteral("-o"), saved, mechanism});
        EXPECT_EQ(run.exitStatus, 1) << mode;
        EXPECT_EQ(run.out, QByteArray());
        // The mechanism's path is followed by a bare colon because its message starts with the
        // line number, as in PATH:2:, while the message about a values file starts with words and
        // needs the space.
        const QByteArray lead = c.mechanismAtFault
                                    ? "Invalid Input File\n" + mechanism.toLocal8Bit() + ":"
                                    : "Invalid Values File\n" + values.toLocal8Bit() + ": ";
        EXPECT_EQ(run.err, lead + c.err) << mode;
        // Checked within the loop, so a file left by the first mode is not put down to the second.
        // The directory is new for each case, so the output can exist only if a run created it.
        EXPECT_FALSE(QFile::exists(saved));
    }
}

// Three states joined both ways. The species X on the first line makes seven names that need a
// value: a to f and X.
const QByteArray triangle = "1 2 a*X\n2 1 b\n2 3 c\n3 2 d\n3 1 e\n1 3 f\n";

INSTANTIATE_TEST_SUITE_P(
    Values, CliCyclesBadInput,
    ::testing::Values(
        BadInput{"Missing", triangle, "a = 1\nb = 1\nc = 1\nd = 1\ne = 1\nf = 1\n",
                 "no value for X (every rate constant and species of the mechanism needs one)\n",
                 false},
        BadInput{"Negative", triangle, "a = 1\nb = -2\n",
                 "values file line 2: the value of b is negative\n", false},
        BadInput{"ZeroRateConstant", triangle, "a = 1\nb = 1\nc = 0\nd = 1\ne = 1\nf = 1\nX = 0\n",
                 "values file line 3: the value of c is 0, and a rate constant must be positive "
                 "(a step that does not happen has no line)\n",
                 false},
        BadInput{"NotInTheMechanism", triangle,
                 "a = 1\nb = 1\nc = 1\nd = 1\ne = 1\nf = 1\nX = 1\n\nEtot = 1\n",
                 "values file line 9: Etot is not a rate constant or species of the mechanism\n",
                 false},
        BadInput{"Malformed", triangle, "a = 1\nb\n",
                 "values file line 2: \"b\" is not NAME = VALUE\n", false},
        BadInput{"NotANumber", triangle, "a = fast\n",
                 "values file line 1: the value of a is not a number: \"fast\"\n", false},
        BadInput{"GivenTwice", triangle, "a = 1\na = 2\n", "values file line 2: a is given twice\n",
                 false},
        BadInput{"MalformedRateField", "1 2 a\n2 1 b**X\n2 3 c\n3 1 d\n", "a = 1\n",
                 "2: the rate \"b**X\" has an empty factor: '**' stands in it\n", true}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

// A file that cannot be opened gets a single line with the program's name and the system's reason,
// without the "Invalid Values File" heading used for a file that was read and found wrong.
TEST(CliCycles, AValuesFileThatCannotBeReadIsReported) {
    const CliRun run = runCli({QStringLiteral("--cycles"), QStringLiteral("--values"),
                               QStringLiteral("/nonexistent/v.txt"),
                               exampleFile(QStringLiteral("three_state_cycle"))});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(run.err, "lorimel-cli: cannot open the values file \"/nonexistent/v.txt\": No such "
                       "file or directory\n");
}

// A file that reads otherwise than it is written would give wrong cycles: refused.
TEST(CliCycles, AMisreadFileIsRefused) {
    const QTemporaryDir dir;
    // The spaces around the star are the trouble: the rate is written as k1 * A but is not read as
    // that product. The values file gives no value for A, and the refusal must still be about the
    // misreading and not about a missing value.
    const QString mechanism = writeFile(dir, "m.txt", "1 2 k1 * A\n2 1 b\n2 3 c\n3 1 d\n");
    for (const char* mode : {"--cycles", "--check-detailed-balance"}) {
        const QString values = writeFile(dir, "v.txt", "k1 = 1\nb = 1\nc = 1\nd = 1\n");
        const CliRun run =
            runCli({QLatin1String(mode), QStringLiteral("--values"), values, mechanism});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, QByteArray());
        // Only the end is compared, which leaves room for other messages about the file before the
        // refusal.
        EXPECT_TRUE(run.err.endsWith("lorimel-cli: " + QByteArray(mode) +
                                     " derives nothing from a file that reads otherwise than it "
                                     "is written, since the result would be wrong\n"))
            << run.err.toStdString();
    }
}

// The default choice (each cycle's last-listed constant that keeps the conditions solvable)
// and named ones, before the file or with '='.
TEST(CliCycles, ConstraintsSolveEachIndependentCycleForOneConstant) {
    const QString channel = exampleFile(QStringLiteral("cycles/channel_with_leak"));
    // The names after --constrain may be left out. Here the next argument is the mechanism file
    // and must be taken as that, not as a list of constants.
    const CliRun defaults =
        runCli({QStringLiteral("--cycles"), QStringLiteral("--constrain"), channel});
    EXPECT_EQ(defaults.exitStatus, 0);
    EXPECT_EQ(defaults.err, QByteArray());
    // k31, the last line, balances 1 2 3; on 1 3 4 k13 would be fixed by it, so k14 follows.
    EXPECT_EQ(defaults.out, "2 independent cycles; detailed balance holds when\n"
                            "  k31 = k21*k32*k13/(k12*k23)  (cycle 1 2 3)\n"
                            "  k14 = k12*k23*k34*k41/(k21*k32*k43)  (cycle 1 3 4)\n");
    // The names pair with the cycles in order: k12 balances 1 2 3 and k13 balances 1 3 4. The
    // first cycle gives k12 = k21*k32*k13/(k23*k31); putting in the value of k13 cancels k31, so
    // again neither right-hand side contains a constant that is itself replaced.
    const QByteArray named =
        "{\"constraints\": [\n"
        "  {\"constant\": \"k12\", \"value_of\": \"k21*k32*k43*k14/(k23*k34*k41)\"},\n"
        "  {\"constant\": \"k13\", \"value_of\": \"k43*k14*k31/(k34*k41)\"}\n"
        " ]}\n";
    for (const QStringList& option :
         {QStringList{"--constrain", "k12,k13"}, QStringList{"--constrain=k12,k13"}}) {
        const CliRun run =
            runCli(QStringList{"--cycles"} + option + QStringList{"--format", "json", channel});
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out, named);
    }
    // A name that is no identifier is K[i], line i + 1.
    const CliRun three = runCli({QStringLiteral("--cycles"), QStringLiteral("--constrain"),
                                 exampleFile(QStringLiteral("three_state_cycle"))});
    EXPECT_EQ(three.out, "1 independent cycle; detailed balance holds when\n"
                         "  k-3 = k1*k2*k3/(K[1]*K[3])  (cycle 1 2 3)\n");
}

TEST(CliCycles, ConstraintsThatCannotBeMadeSayWhy) {
    const QString channel = exampleFile(QStringLiteral("cycles/channel_with_leak"));
    const QString cube = exampleFile(QStringLiteral("cycles/two_site_cube"));
    // Names are matched to cycles by position, so k34 on its own is tried on cycle 1 2 3 and
    // refused, although it is a factor of cycle 1 3 4. The cube's case passes the check of each
    // single name and fails only when the conditions are solved together.
    const struct {
        QString names;
        QString file;
        QByteArray reason;
    } cases[] = {
        {"kx", channel, "kx is not a rate constant of the mechanism"},
        {"k34", channel, "k34 is not a factor of cycle 1 2 3 (or stands as often each way round)"},
        {"k13,k13", channel, "k13 is named for both cycles 1 2 3 and 1 3 4"},
        {"k12,k13", cube,
         "the named constants leave the conditions unsolvable: one of them is fixed by the "
         "others"},
        {"k12,k13,k14", channel, "3 constants are named for 2 independent cycles"},
    };
    for (const auto& c : cases) {
        const CliRun run =
            runCli({QStringLiteral("--cycles"), QStringLiteral("--constrain"), c.names, c.file});
        // These are faults in what the user named on the command line, so the status is 2, as for
        // usage errors, but the message carries no pointer to the help.
        EXPECT_EQ(run.exitStatus, 2) << c.names.toStdString();
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, "lorimel-cli: --constrain: " + c.reason + "\n");
    }
}

TEST(CliCycles, UsageErrorsExitTwoAndWriteNothing) {
    const QString path = exampleFile(QStringLiteral("three_state_cycle"));
    // Each case that passes this file is about options that do not go together, so the conflict
    // has to be reported before anything the file contains.
    const QString values = exampleFile(QStringLiteral("rate_laws/initial_velocities"));
    const QByteArray seeHelp = "; see lorimel-cli --help\n";
    // Each entry is a full command line with the exact problem expected. Where an option could be
    // refused for more than one reason, the entry also fixes which reason is given: --constrain
    // with --check-detailed-balance is told that it belongs to --cycles, not that --values is in
    // the way.
    const struct {
        QStringList arguments;
        QByteArray problem;
    } cases[] = {
        {{"--check-detailed-balance", path},
         "--check-detailed-balance needs the values of the rate constants and species: give "
         "--values FILE"},
        {{"--cycles", "--format", "json", path},
         "--cycles --format json writes the cycles' numbers: give --values FILE"},
        {{"--cycles", "--format", "sbml", path},
         "--cycles writes text, json, matlab, python, sympy or latex, not \"sbml\""},
        {{"--cycles", "--format", "python", "--values", values, path},
         "--cycles --format python writes functions of K and C; --values does not go with it"},
        {{"--cycles", "--document", path},
         "--document does not apply to --cycles but with --format latex"},
        {{"--check-detailed-balance", "--values", values, "--format", "json", path},
         "--check-detailed-balance prints a report; it does not go with --format"},
        {{"--check-detailed-balance", "--values", values, "--all-cycles", path},
         "--check-detailed-balance checks the independent cycles; --all-cycles does not go with "
         "it"},
        {{"--all-cycles", path}, "--all-cycles goes with --cycles"},
        {{"--cycles", "--check-detailed-balance", "--values", values, path},
         "choose one of --cycles and --check-detailed-balance"},
        {{"--cycles", "--rate-law", "1:2", path},
         "--cycles works on the cycles; --rate-law does not go with it"},
        {{"--cycles", "--directed", path},
         "--cycles works on the cycles; --directed does not go with it"},
        {{"--check-detailed-balance", "--values", values, "--verify", path},
         "--check-detailed-balance works on the cycles; --verify does not go with it"},
        {{"--cycles", "--compact", path},
         "--cycles works on the cycles; --compact does not go with it"},
        {{"--constrain", path}, "--constrain goes with --cycles"},
        {{"--cycles", "--constrain", "--values", values, path},
         "--constrain writes constants in terms of the others; --values does not go with it"},
        {{"--cycles", "--constrain", "--format", "python", path},
         "--constrain writes text or json"},
        {{"--check-detailed-balance", "--constrain", "--values", values, path},
         "--constrain goes with --cycles, not with --check-detailed-balance"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, "lorimel-cli: " + c.problem + seeHelp);
    }
}

// Follows the constraints into the generated code: first a whole rate law against a stored script,
// then the added lines in other formats, and last a comparison with the same rate law made without
// the option.
TEST(CliCycles, DetailedBalancePutsTheConstraintsWhereKIsRead) {
    const QString channel = exampleFile(QStringLiteral("cycles/channel_with_leak"));
    const CliRun law = runCli({QStringLiteral("--rate-law"), QStringLiteral("L"),
                               QStringLiteral("--detailed-balance"), channel});
    EXPECT_EQ(law.exitStatus, 0);
    EXPECT_EQ(law.err, QByteArray());
    EXPECT_EQ(law.out,
              readFile(QStringLiteral(LORIMEL_SOURCE_DIR
                                      "/tests/golden/detailed_balance/channel_with_leak.m")));
    // Named constants, by cycle, as for --cycles --constrain; each line of a name on several
    // lines takes the value, since the script reads every line.
    const struct {
        // K counts the mechanism's lines, from 0 in Python and from 1 in MATLAB. For the channel
        // K[0] is k12 and K[8] is k13, and K[1]*K[3]*K[5]*K[7] is k21*k32*k43*k14, the numerator
        // that --cycles --constrain gives for k12. The sympy case ends with "K = [" to show that
        // the constraint comes before the list that uses it.
        QStringList arguments;
        QByteArray constraintLines;
    } cases[] = {
        {{"--rate-law", "L", "--detailed-balance", "--constrain", "k12,k13", "--format", "python",
          channel},
         "    K = list(K)  # the caller's K stays as it is\n"
         "    K[0] = K[1]*K[3]*K[5]*K[7]/(K[2]*K[4]*K[6])  # k12 balances cycle 1 2 3\n"
         "    K[8] = K[5]*K[7]*K[9]/(K[4]*K[6])  # k13 balances cycle 1 3 4\n"},
        {{"--detailed-balance", "--constrain=k1", exampleFile(QStringLiteral("three_state_cycle"))},
         "K(1) = K(2)*K(4)*K(6)/(K(3)*K(5)); % k1 balances cycle 1 2 3\n"},
        {{"--detailed-balance", "--format", "sympy",
          exampleFile(QStringLiteral("three_state_cycle"))},
         "k-3 = k1*k2*k3/(k-1*k-2)  # k-3 balances cycle 1 2 3\nK = ["},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitStatus, 0) << c.arguments.join(' ').toStdString();
        // Only the added lines are looked for here, as one unbroken piece; the stored script and
        // the comparison below cover the text around them.
        EXPECT_TRUE(run.out.contains(c.constraintLines)) << run.out.toStdString();
    }
    // The option adds its lines and changes no other byte.
    const CliRun plain = runCli({QStringLiteral("--rate-law"), QStringLiteral("L"), channel});
    // Cuts the added block out of the script, from its heading up to the first line that reads K,
    // and expects what remains to equal the plain output. The assertion on the position makes sure
    // that there is a block to cut, since indexOf returns -1 when the heading is absent.
    QByteArray without = law.out;
    const qsizetype from = without.indexOf("% Detailed balance");
    ASSERT_GE(from, 0);
    without.remove(from, without.indexOf("k12 = K(1);") - from);
    EXPECT_EQ(without, plain.out);
}

// Covers two kinds of refusal, both with status 2 and nothing on standard output. Options that do
// not go together get the pointer to the help; a mechanism or a choice of constants that cannot be
// balanced gets the reason alone.
TEST(CliCycles, DetailedBalanceThatCannotBeTakenSaysWhy) {
    const QString channel = exampleFile(QStringLiteral("cycles/channel_with_leak"));
    const QString three = exampleFile(QStringLiteral("three_state_cycle"));
    const QString acyclic = exampleFile(QStringLiteral("michaelis_menten"));
    const QByteArray seeHelp = "; see lorimel-cli --help\n";
    const struct {
        // The channel is refused for the plain script but not for a rate law: --rate-law L with
        // the same file succeeds in the test above. The three-state cycle has a cycle and plain
        // names, so its cases can fail only through the combination of options.
        QStringList arguments;
        QByteArray lastErrorLine;
    } cases[] = {
        {{"--rate-law", "L", "--detailed-balance", "--constrain", "k34", channel},
         "--detailed-balance: k34 is not a factor of cycle 1 2 3 (or stands as often each way "
         "round)\n"},
        {{"--rate-law", "L", "--detailed-balance", "--constrain", "k13,k13", channel},
         "--detailed-balance: k13 is named for both cycles 1 2 3 and 1 3 4\n"},
        {{"--detailed-balance", acyclic},
         "--detailed-balance: the mechanism has no cycle, so detailed balance constrains none "
         "of its rate constants\n"},
        {{"--rate-law", "1:2", "--detailed-balance", acyclic},
         "--detailed-balance: the mechanism has no cycle, so detailed balance constrains none "
         "of its rate constants\n"},
        {{"--detailed-balance", channel},
         "--detailed-balance: the script takes each rate field as one name, and these fields "
         "carry concentrations; --rate-law STEP --detailed-balance takes the constraints\n"},
        {{"--cycles", "--detailed-balance", three},
         "--cycles works on the cycles; --detailed-balance does not go with it" + seeHelp},
        {{"--parameters", "1:2", "--detailed-balance", three},
         "--detailed-balance puts the cycles' constraints into the rate law or the script; "
         "--parameters does not go with it" +
             seeHelp},
        {{"--detailed-balance", "--verify", three},
         "--detailed-balance puts the cycles' constraints into the rate law or the script; "
         "--verify does not go with it" +
             seeHelp},
        {{"--detailed-balance", "--format", "latex", three},
         "--detailed-balance writes matlab, python or sympy; --format latex does not go with it" +
             seeHelp},
        {{"--detailed-balance", "--compact", three},
         "--detailed-balance puts the constraints where the expanded script reads K; --split, "
         "--data and --compact do not go with it" +
             seeHelp},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, QByteArray());
        // Compares the last line only, so a run may print other messages before it.
        EXPECT_TRUE(run.err.endsWith("lorimel-cli: " + c.lastErrorLine)) << run.err.toStdString();
    }
}

} // namespace
} // namespace lorimel
