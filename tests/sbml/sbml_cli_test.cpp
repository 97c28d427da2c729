// lorimel-cli --format sbml end to end: the options that do not go with it, --values, an SBML
// file refused as "Invalid Input File" and the round trip of the bytes.
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"
#include "tests/common/without_comments.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace lorimel {
namespace {

// The file is opened in binary, so a "\n" stays one byte on any platform and the bytes on disk are
// those of the text. The stream is a temporary that closes at the end of its statement, so a
// command run next finds the whole file.
QString writeText(const QTemporaryDir& directory, const QString& name, const std::string& text) {
    const QString path = directory.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

// Each case is run on a good example file, so what is refused is the options and not the input.
// Exit status 2 marks a usage error, where a file that is refused gives 1 in the tests below.
TEST(SbmlCli, OptionsThatDoNotApplyAreUsageErrors) {
    struct Case {
        QStringList options;
        const char* message;
    };
    const Case cases[] = {
        {{"--values", "v.txt"}, "--values gives the values of the sbml form"},
        {{"--format", "python", "--values", "v.txt"}, "it goes with --format sbml only"},
        {{"--format", "sbml", "--split"}, "--split shapes a script"},
        {{"--format", "sbml", "--compact"}, "--compact shapes a script"},
        {{"--format", "sbml", "--rate-law", "1:2", "--verify"},
         "it does not go with --format sbml"},
        {{"--format", "sbml", "--verify"}, "it does not go with --format sbml"},
        {{"--format", "sbml", "--directed"}, "--directed does not apply to it"},
        {{"--format", "sbml", "--show", "links"}, "they do not go with --show"},
    };
    for (const Case& c : cases) {
        // The options are copied because the case is const and << appends in place; the input file
        // goes last.
        const CliRun run = runCli(QStringList(c.options) << exampleFile("michaelis_menten"));
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
        // A refused command prints nothing to standard output, so a caller that pipes the model on
        // gets no partial document.
        EXPECT_EQ(run.out, "");
    }
}

TEST(SbmlCli, ValuesFileSetsTheParametersOrIsRefused) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString mechanism = exampleFile("rate_laws/ordered_bi_bi");
    // The comment line is skipped. k1 and A are given values, while k2 is left out on purpose: it
    // must fall back to 1, which the last check of this run looks for.
    const QString values = writeText(directory, "values.txt", "# chosen\nk1 = 10\nA = 0.5\n");
    const CliRun run = runCli({"--format", "sbml", "--values", values, mechanism});
    EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains(R"(<parameter id="k1" value="10")"));
    EXPECT_TRUE(
        run.out.contains(R"(<species id="A" compartment="cell" initialConcentration="0.5")"));
    EXPECT_TRUE(run.out.contains(R"(<parameter id="k2" value="1")"));

    // The sole entry is a negative rate constant. The options are in order here, so the exit
    // status is 1 and not 2.
    const QString bad = writeText(directory, "bad.txt", "k1 = -1\n");
    const CliRun refused = runCli({"--format", "sbml", "--values", bad, mechanism});
    EXPECT_EQ(refused.exitStatus, 1);
    // The heading has a line to itself; the path starts the next one and is followed directly by a
    // colon and a blank.
    EXPECT_TRUE(refused.err.startsWith("Invalid Values File\n" + bad.toUtf8() + ": "))
        << refused.err.constData();
    EXPECT_EQ(refused.out, "");
    // Nothing writes none.txt and the directory is fresh, so the path names no file.
    const CliRun missing =
        runCli({"--format", "sbml", "--values", directory.filePath("none.txt"), mechanism});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(missing.err.contains("lorimel-cli: cannot open the values file"))
        << missing.err.constData();
}

// A numbered file and a reaction file, whose steps go through the SBML form both ways.
TEST(SbmlCli, WrittenModelReadsBackToTheSameBytes) {
    for (const char* example : {"rate_laws/ordered_bi_bi", "reactions/ordered_bi_bi"}) {
        SCOPED_TRACE(example);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString saved = directory.filePath("ordered.xml");
        // The same model goes once to standard output and once to a file through -o. Both runs
        // must succeed before the bytes are compared, as two empty outputs would be equal too.
        const CliRun printed = runCli({"--format", "sbml", exampleFile(example)});
        const CliRun written = runCli({"--format", "sbml", "-o", saved, exampleFile(example)});
        ASSERT_EQ(printed.exitStatus, 0) << printed.err.constData();
        ASSERT_EQ(written.exitStatus, 0) << written.err.constData();
        EXPECT_EQ(readFile(saved), printed.out);
        // --format names the form of the output. That the input is SBML is found from its content,
        // as the --show and --rate-law runs below show: they are given the saved file with no
        // format option.
        const CliRun again = runCli({"--format", "sbml", saved});
        EXPECT_EQ(again.exitStatus, 0) << again.err.constData();
        EXPECT_EQ(again.out, printed.out);
        // Every mode reads it as its numbered twin, with the same rate law of P: the products
        // written follow from the numbered lines back. Its comments name the model's steps.
        EXPECT_EQ(runCli({"--show", "input", saved}).out,
                  runCli({"--show", "input", exampleFile(example)}).out);
        EXPECT_EQ(withoutComments(runCli({"--rate-law", "P", saved}).out),
                  withoutComments(runCli({"--rate-law", "P", exampleFile(example)}).out));
    }
    // The reaction file's product P leaves with EQ: a product of the step's forward reaction.
    const QByteArray reactions =
        runCli({"--format", "sbml", exampleFile("reactions/ordered_bi_bi")}).out;
    // R5 is the reaction of the fifth numbered line. Each search starts where the one before it
    // stopped, so the product list looked at is that of R5 and not of an earlier reaction.
    const qsizetype forward = reactions.indexOf(R"(<reaction id="R5")");
    const qsizetype products = reactions.indexOf("<listOfProducts>", forward);
    EXPECT_LT(reactions.indexOf(R"(<speciesReference species="P")", products),
              reactions.indexOf("</listOfProducts>", products));
}

TEST(SbmlCli, RateLawIsOneNetReaction) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // Etot and k-1 are the names of the rate law's own symbols, so the values file uses them as
    // the mechanism spells them. Etot = 2 must come out as the parameter's value.
    const QString values = writeText(directory, "values.txt", "Etot = 2\nk-1 = 3\n");
    const CliRun run = runCli({"--rate-law", "P", "--format", "sbml", "--values", values,
                               exampleFile("rate_laws/ordered_uni_bi")});
    ASSERT_EQ(run.exitStatus, 0) << run.err.constData();
    // The whole mechanism becomes one reaction v that forms P. A is a modifier: SBML lets a
    // kinetic law name a species that the reaction neither uses up nor forms if it is listed that
    // way.
    for (const char* expected :
         {R"(<reaction id="v" reversible="false">)", R"(<speciesReference species="P")",
          R"(<modifierSpeciesReference species="A"/>)", "<divide/>", "<ci> Etot </ci>",
          R"(<parameter id="Etot" value="2")"})
        EXPECT_TRUE(run.out.contains(expected)) << expected;
    EXPECT_EQ(run.out.count("<reaction "), 1);
    // A species that no line carries is the rate law's usage error, as in every form.
    const CliRun unknown =
        runCli({"--rate-law", "Z", "--format", "sbml", exampleFile("rate_laws/ordered_uni_bi")});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.out, "");
}

TEST(SbmlCli, RefusedModelIsAnInvalidInputFileWithItsLine) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const CliRun printed = runCli({"--format", "sbml", exampleFile("michaelis_menten")});
    ASSERT_EQ(printed.exitStatus, 0);
    // A good model is printed and then spoilt in one place, so the error can come from nothing
    // else. Km is declared nowhere in it, neither as a parameter nor as a species.
    std::string model = printed.out.toStdString();
    const std::string law = "<ci> k1 </ci>";
    // Without this check a change in how the writer spaces <ci> would make replace() throw
    // out_of_range on npos, instead of failing with a plain message.
    ASSERT_NE(model.find(law), std::string::npos);
    model.replace(model.find(law), law.size(), "<ci> Km </ci>");
    const QString path = writeText(directory, "refused.xml", model);
    const CliRun run = runCli({path});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.err.startsWith("Invalid Input File\n" + path.toUtf8() + ":"))
        << run.err.constData();
    EXPECT_TRUE(run.err.contains(
        R"(: reaction "R1": the kinetic law names "Km", which is neither a parameter nor a species of the model)"))
        << run.err.constData();
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace lorimel
