// lorimel-fit end to end: the usage and file faults with their exit statuses, the report as
// JSON that a parser reads, and the report as text.
#include "tests/common/program_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// Runs the built lorimel-fit as a child process and judges it by its exit status, standard output
// and standard error alone. Status 2 answers a fault in the arguments, 1 a fault in a file or what
// it holds, and 0 comes with a report. Each test that needs a table writes it into a temporary
// folder of its own, and the mechanisms come from the examples folder. The fault cases expect a
// reason and no output; the later tests parse the JSON report or search the text one, mostly on
// the table orderedRates, whose generating constants are known.
const std::string program = LORIMEL_PROGRAM_DIR "/lorimel-fit";
const std::string examples = LORIMEL_SOURCE_DIR "/examples/";

// Initial rates of the ordered bi-bi v = 10*A*B / (0.3*2 + 2*A + 0.5*B + A*B), each off by a
// percent or so, and a column I that no mechanism has.
const char* const orderedRates = "# ordered bi-bi, no products\n"
                                 "A, B, I, v\n"
                                 "0.2, 0.5, 1, 0.7503\n"
                                 "0.2, 1, 1, 1.1773\n"
                                 "0.2, 3, 1, 1.9144\n"
                                 "0.2, 8, 1, 2.3995\n"
                                 "1, 0.5, 1, 1.4973\n"
                                 "1, 1, 1, 2.4440\n"
                                 "1, 3, 1, 4.2774\n"
                                 "1, 8, 1, 5.5293\n"
                                 "5, 0.5, 1, 1.8767\n"
                                 "5, 1, 1, 3.1040\n"
                                 "5, 3, 1, 5.5720\n"
                                 "5, 8, 1, 7.2966\n";

// Returns the path of the file written. The stream is a temporary that is destroyed at the end of
// its statement, which flushes and closes the file before a program is started on it. A file of
// the same name is overwritten, so the cases of a loop can share data.csv.
std::string write(const QTemporaryDir& folder, const std::string& name, const std::string& text) {
    const std::string path = folder.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(LorimelFit, RefusesEachFaultWithItsReasonAndExitStatus) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string rates = write(folder, "rates.csv", orderedRates);
    const std::string mechanism = examples + "rate_laws/ordered_bi_bi.txt";
    const struct {
        const char* what;
        std::vector<std::string> arguments; // after the program; "DATA" is replaced by a file
        std::string data;                   // of this text, where given
        // A step that the mechanism lacks counts as a usage fault, 2, although the mechanism must
        // be read to find it out.
        int status;
        std::string reason; // a part of stderr
    } cases[] = {
        {"no argument", {}, "", 2, "lorimel-fit: no data file given; see lorimel-fit --help"},
        {"no mechanism", {rates}, "", 2, "no mechanism file given"},
        {"unknown option", {"--fast", rates, mechanism}, "", 2, "unknown option --fast"},
        {"unknown format",
         {"--format", "xml", rates, mechanism},
         "",
         2,
         "unknown format \"xml\" for --format"},
        {"two steps",
         {"--step", "P", "--step", "Q", rates, mechanism},
         "",
         2,
         "--step is given more than once"},
        {"a step the mechanism lacks",
         {"--step", "9:1", rates, mechanism},
         "",
         2,
         "lorimel-fit: --step: " + mechanism + ": "},
        {"no data file",
         {folder.path().toStdString() + "/none.csv", mechanism},
         "",
         1,
         "cannot read the data file"},
        {"a folder for data",
         {folder.path().toStdString(), mechanism},
         "",
         1,
         "cannot read the data file"},
        {"endless data", {"/dev/zero", mechanism}, "", 1, "is larger than a table of rates can be"},
        {"no v", {"DATA", mechanism}, "A,B\n1,2\n", 1, "data.csv:1: the header has no column v"},
        {"a short row",
         {"DATA", mechanism},
         "# rates\nA,B,v\n1,2,3\n1,2\n",
         1,
         "data.csv:4: the row has 2 fields where the header has 3"},
        {"a word for a number",
         {"DATA", mechanism},
         "A,B,v\n1,two,3\n",
         1,
         "data.csv:2: the field 2, \"two\", is no finite number"},
        {"an sd of zero",
         {"DATA", mechanism},
         "A,B,v,sd\n1,2,3,0\n",
         1,
         "data.csv:2: the sd, 0, is not positive"},
        {"no mechanism file",
         {rates, examples + "none.txt"},
         "",
         1,
         "lorimel-fit: cannot open the mechanism file"},
        {"a malformed mechanism",
         {rates, examples + "rate_laws/initial_velocities.txt"},
         "",
         1,
         "Invalid Input File\n"},
        {"no Cleland form",
         {rates, examples + "reactions/random_bi_bi.txt"},
         "",
         1,
         "lorimel-fit: " + examples +
             "reactions/random_bi_bi.txt: the numerator of the velocity of Q has several "
             "forward terms"},
        {"no substrate in the table",
         {"DATA", mechanism},
         "B,v\n1,2\n2,3\n",
         1,
         "is zero at every row"},
        // The first fault ends the run, though the mechanisms before it fit.
        {"a bad mechanism after a good one",
         {rates, mechanism, examples + "reactions/substrate_inhibition.txt"},
         "",
         1,
         "no product of powers of the kinetic constants"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The program itself goes first, as runProgram takes the whole command line.
        std::vector<std::string> arguments{program};
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "DATA" ? write(folder, "data.csv", c.data) : argument);
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.exitStatus, c.status);
        // Nothing may reach standard output on a fault, not even the result of a good mechanism
        // that was named before the bad one.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// Tables that parse but hardly determine the two constants, or whose squares overflow or vanish in
// a double. They are no faults of the file, so the program must still exit with 0 and say in the
// report what is doubtful.
TEST(LorimelFit, HostileTablesGiveAReportThatParsesOrAReason) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string mechanism = examples + "fit/michaelis_menten.txt";
    // A square shows why the extremes matter: 1e300 squared overflows to infinity, 1e-300 squared
    // underflows to zero, and a weight of 1/sd^2 with sd = 1e-300 is infinite.
    const char* const tables[] = {
        "S,v\n1,1\n",                                                 // fewer rates than constants
        "S,v\n1,2\n3,4\n",                                            // as many
        "S,v\n1,0\n2,0\n3,0\n4,0\n",                                  // no rate at all
        "S,v\n1,-1\n2,-2\n3,-3\n4,-3\n",                              // running backwards
        "S,v\n0,1\n0,2\n0,3\n0,1\n",                                  // no substrate
        "S,v\n2,3\n2,3\n2,3\n2,3\n",                                  // one point, four times
        "S,v\n1e300,1e300\n2e300,1.5e300\n1e-300,1e-300\n5,4\n7,5\n", // beyond squares
        "S,v,sd\n1,1,1e-300\n2,1.5,1e-300\n3,1.7,1\n4,1.8,1\n",       // weights beyond
        "S,v\n1e-320,1e-320\n2e-320,3e-320\n3e-320,4e-320\n4e-320,5e-320\n", // subnormal
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const std::string data = write(folder, "data.csv", table);
        const ProgramRun run = runProgram({program, "--format", "json", data, mechanism});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        // JSON has no way to write nan or inf, so a number of that kind printed as it stands would
        // make the parse fail here.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
        const QJsonObject fit = document.object()["mechanisms"][0].toObject();
        // A number the fit cannot vouch for comes with a warning.
        bool doubtful = !fit["converged"].toBool() || fit["aicc"].isNull();
        // An explicit null in place of a standard error marks it as not available. One such
        // constant is enough to make the whole fit doubtful.
        for (const QJsonValue& estimate : fit["parameters"].toObject())
            doubtful = doubtful || estimate["se"].isNull();
        // An implication in one direction: a doubtful fit needs a warning, but a warning may also
        // come with a fit that has all its numbers.
        EXPECT_TRUE(!doubtful || !fit["warnings"].toArray().isEmpty()) << run.out;
    }
}

// Neither option needs a data file or a mechanism, whereas a call with no argument at all is
// refused with status 2.
TEST(LorimelFit, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "--version"}) {
        const ProgramRun run = runProgram({program, option});
        EXPECT_EQ(run.exitStatus, 0) << option;
        EXPECT_NE(run.out.find("lorimel-fit"), std::string::npos) << option;
        EXPECT_EQ(run.err, "") << option;
    }
}

TEST(LorimelFit, TheJsonReportRanksTheMechanismsWithTheirStatistics) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string rates = write(folder, "rates.csv", orderedRates);
    // Theorell-Chance has the ordered form without products; ping-pong has no constant term.
    const std::vector<std::string> files{examples + "rate_laws/ping_pong_bi_bi.txt",
                                         examples + "rate_laws/ordered_bi_bi.txt",
                                         examples + "rate_laws/theorell_chance.txt"};
    // Ping-pong is given first although it fits worst, so the order checked below can only come
    // from the ranking and not from the order of the arguments.
    const ProgramRun run =
        runProgram({program, "--format", "json", rates, files[0], files[1], files[2]});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonArray mechanisms = document.object()["mechanisms"].toArray();
    ASSERT_EQ(mechanisms.size(), 3);

    // Ordered and Theorell-Chance fit alike and come first, in the order given.
    EXPECT_EQ(mechanisms[0]["file"].toString().toStdString(), files[1]);
    EXPECT_EQ(mechanisms[1]["file"].toString().toStdString(), files[2]);
    EXPECT_EQ(mechanisms[2]["file"].toString().toStdString(), files[0]);
    double weights = 0;
    // Below any AICc, so the first mechanism passes the check of the order.
    double previous = -INFINITY;
    for (const QJsonValue& entry : mechanisms) {
        const QJsonObject mechanism = entry.toObject();
        SCOPED_TRACE(mechanism["file"].toString().toStdString());
        EXPECT_TRUE(mechanism["converged"].toBool());
        EXPECT_EQ(mechanism["velocity"].toString(), "P");
        // The extra parentheses keep the preprocessor from splitting the macro's argument at the
        // comma between the braces.
        EXPECT_EQ(mechanism["absent_species"].toArray(), (QJsonArray{"P", "Q"}));
        EXPECT_EQ(mechanism["ignored_columns"].toArray(), QJsonArray{"I"});
        EXPECT_TRUE(mechanism["warnings"].toArray().isEmpty());
        const QJsonObject parameters = mechanism["parameters"].toObject();
        const int p = static_cast<int>(parameters.size());
        // The degrees of freedom are the 12 rows less the constants fitted: the ordered form has
        // 4, V1, K_A, K_B and K_iA, which leaves 8.
        EXPECT_EQ(mechanism["dof"].toInt(), 12 - p);
        for (const QString& name : parameters.keys()) {
            const QJsonObject estimate = parameters[name].toObject();
            const double value = estimate["estimate"].toDouble();
            const QJsonArray ci = estimate["ci"].toArray();
            EXPECT_GT(value, 0) << name.toStdString();
            EXPECT_GT(estimate["se"].toDouble(), 0) << name.toStdString();
            // The interval is symmetric about the estimate, so its midpoint must give the estimate
            // back up to rounding.
            EXPECT_NEAR((ci[0].toDouble() + ci[1].toDouble()) / 2, value, 1e-9 * value);
        }
        const QJsonArray correlation = mechanism["correlation"].toArray();
        // Stops the test on a wrong size before the loop reads the diagonal, where each constant's
        // correlation with itself is exactly 1.
        ASSERT_EQ(correlation.size(), p);
        for (int j = 0; j < p; ++j)
            EXPECT_EQ(correlation[j].toArray()[j].toDouble(), 1);
        EXPECT_GT(mechanism["rss"].toDouble(), 0);
        // Not strictly greater, because the first two mechanisms tie.
        EXPECT_GE(mechanism["aicc"].toDouble(), previous);
        previous = mechanism["aicc"].toDouble();
        EXPECT_GT(mechanism["bic"].toDouble(), -1e300);
        weights += mechanism["akaike_weight"].toDouble();
    }
    EXPECT_NEAR(weights, 1, 1e-12);
    // Compared exactly: two mechanisms with the same form of velocity must get the same fit from
    // the same rates, and so the same weight.
    EXPECT_EQ(mechanisms[0]["akaike_weight"].toDouble(), mechanisms[1]["akaike_weight"].toDouble());
    // The rates hold a constant term that ping-pong cannot supply. At A = 0.2, B = 0.5 the
    // denominator is 0.6 + 0.4 + 0.25 + 0.1 = 1.35 and v = 1/1.35 = 0.741, near the 0.7503 of the
    // table; without the 0.6 the same constants would give 1.33.
    EXPECT_LT(mechanisms[2]["akaike_weight"].toDouble(), 0.01);
    // The estimates of the generating constants, to the percent of the noise.
    const QJsonObject ordered = mechanisms[0]["parameters"].toObject();
    // Read off the formula that generated orderedRates: 10 is V1, K_A = 0.5 multiplies B, K_B = 2
    // multiplies A, and the constant term 0.3*2 is K_iA*K_B.
    const struct {
        const char* name;
        double value;
    } truth[] = {{"V1", 10}, {"K_A", 0.5}, {"K_B", 2}, {"K_iA", 0.3}};
    // The ratio to the true value makes 0.05 a relative tolerance of 5 percent for large and small
    // constants alike.
    for (const auto& t : truth)
        EXPECT_NEAR(ordered[t.name]["estimate"].toDouble() / t.value, 1, 0.05) << t.name;
    // One group of the two; built by append, since QJsonArray{QJsonArray{...}} may copy.
    QJsonArray group{QString::fromStdString(files[1]), QString::fromStdString(files[2])};
    QJsonArray groups;
    groups.append(group);
    // The group lists its files in the order of the ranking. Ping-pong, alone in its form, makes
    // no group of one.
    EXPECT_EQ(document.object()["indistinguishable"].toArray(), groups);
}

TEST(LorimelFit, TheTextReportSaysWhatItTookAndWhatItRanks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string rates = write(folder, "rates.csv", orderedRates);
    const std::string ordered = examples + "rate_laws/ordered_bi_bi.txt";
    const std::string theorell = examples + "rate_laws/theorell_chance.txt";
    // Names the step P explicitly; the JSON test gets the same velocity without the option.
    const ProgramRun run = runProgram({program, "--step", "P", rates, ordered, theorell});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Every element must be a std::string for the braced list to have one type, hence the explicit
    // conversions of the plain literals. Parts with estimates are cut short before the numbers, so
    // the test does not hang on their digits.
    for (const std::string& part :
         {"Initial rates: " + rates + ", 12 rows of A, B, I, unweighted\n",
          "1. " + ordered + ": the velocity of P\n",
          std::string("   Taken as zero (not in the table): P, Q\n"),
          std::string("   Ignored columns (no species of the mechanism): I\n"),
          std::string("   Constant  Estimate  SE "), std::string("   Correlations\n"),
          std::string(", dof 8, AICc "), std::string("Ranking by AICc\n"),
          "Indistinguishable by these data (the same form of velocity at these "
          "concentrations): " +
              ordered + ", " + theorell + "\n"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nin\n" << run.out;
    // Twelve rates that determine all the constants well must bring no warning, not even for the
    // ignored column I.
    EXPECT_EQ(run.out.find("Warning"), std::string::npos) << run.out;
}

} // namespace
} // namespace lorimel
