// lorimel-view --plot fit: the picture of the fits, written without a display, and each fault
// with its exit status.
#include "tests/common/program_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// The macro has to expand to a string literal, because it is joined to the next literal at compile
// time.
const std::string viewer = LORIMEL_PROGRAM_DIR "/lorimel-view";
const std::string source = LORIMEL_SOURCE_DIR "/";

// A file that cannot be opened gives an empty string and no error, which the test of the faults
// uses to see that no picture was written. Binary mode keeps the bytes of a PNG as they are.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// No display: the plot must not need one.
std::vector<std::string> command(std::vector<std::string> arguments) {
    // env drops each variable named after -u, then runs the viewer with whatever follows, so the
    // prefix must stand before the caller's arguments and end with the viewer's path.
    arguments.insert(arguments.begin(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                         "-u", "QT_QPA_PLATFORM", viewer});
    return arguments;
}

TEST(ViewFitPlot, WritesTheFitsAboveTheirResidualsWithoutADisplay) {
    QTemporaryDir folder;
    // Without a folder the path would be empty and the names below would lie in the root
    // directory, so the test stops here.
    ASSERT_TRUE(folder.isValid());
    const std::string svg = folder.path().toStdString() + "/fit.svg";
    const std::string png = folder.path().toStdString() + "/fit.png";
    const ProgramRun run =
        runProgram(command({"--plot", "fit", "--data", source + "tests/fit/ordered_bi_bi_rates.csv",
                            "-o", svg, source + "examples/rate_laws/ordered_bi_bi.txt",
                            source + "examples/rate_laws/ping_pong_bi_bi.txt"}));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Read now, because the run on the oddly named table writes to the same path.
    const std::string picture = fileText(svg);
    for (const char* part :
         {"<svg", "Fit of v of P to ordered_bi_bi_rates.csv", "Residuals", "v - fitted", "B = 0.25",
          "B = 8", "ordered_bi_bi.txt", "ping_pong_bi_bi.txt"})
        EXPECT_NE(picture.find(part), std::string::npos) << part;

    // A table whose name holds XML's own characters still gives well-formed XML.
    const std::string oddName = folder.path().toStdString() + "/a&b<c.csv";
    // The temporary stream is closed at the end of this statement, so the whole table is on disk
    // before the viewer starts.
    std::ofstream(oddName) << fileText(source + "examples/fit/puromycin_treated.csv");
    const ProgramRun odd = runProgram(command({"--plot", "fit", "--data", oddName, "-o", svg,
                                               source + "examples/fit/michaelis_menten.txt"}));
    ASSERT_EQ(odd.exitStatus, 0) << odd.err;
    const std::string oddPicture = fileText(svg);
    // The title shows the table's file name, so & must come out as &amp; and < as &lt;, and the
    // raw name must appear nowhere in the picture.
    EXPECT_NE(oddPicture.find("a&amp;b&lt;c.csv"), std::string::npos);
    EXPECT_EQ(oddPicture.find("a&b<c"), std::string::npos);

    const ProgramRun pngRun = runProgram(
        command({"--plot", "fit", "--data", source + "examples/fit/puromycin_treated.csv", "-o",
                 png, source + "examples/fit/michaelis_menten.txt"}));
    ASSERT_EQ(pngRun.exitStatus, 0) << pngRun.err;
    // The eight bytes that open every PNG file; a picture in another format under a .png name
    // would fail here.
    EXPECT_EQ(fileText(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(ViewFitPlot, WritesTheFitsAsADoubleReciprocalPlotLeavingOutWhatItCannotShow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string rates = folder.path().toStdString() + "/rates.csv";
    // Eight rows, of which two have no place on the plot: 0,0 has no reciprocals, and 2,-1 has a
    // negative velocity. The first breaks both conditions but counts once, hence the 2 in the
    // expected title.
    std::ofstream(rates) << "S,v\n0,0\n0.02,76\n0.06,97\n0.11,123\n0.22,159\n0.56,191\n"
                            "1.1,207\n2,-1\n";
    const struct {
        const char* what;
        std::string data;
        std::string out;
        std::vector<const char*> parts;
    } cases[] = {
        {"a table of rows left out",
         rates,
         folder.path().toStdString() + "/left_out.svg",
         {"<svg", "Fit of v of P to rates.csv; 2 rows left out (v ≤ 0 or [S] = 0)", "1/[S]", "1/v",
          "Residuals", "michaelis_menten.txt"}},
        {"a table of every row shown",
         source + "examples/fit/puromycin_treated.csv",
         folder.path().toStdString() + "/all.svg",
         {"<svg", "Fit of v of P to puromycin_treated.csv", "1/[S]", "1/v"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run =
            runProgram(command({"--plot", "fit-reciprocal", "--data", c.data, "-o", c.out,
                                source + "examples/fit/michaelis_menten.txt"}));
        // A failed run ends the whole test, since there is no picture worth searching; a missing
        // part below only marks a failure and the search goes on.
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::string picture = fileText(c.out);
        for (const char* part : c.parts)
            EXPECT_NE(picture.find(part), std::string::npos) << part;
        // Where every row can be shown, the title must not speak of rows left out.
        if (c.data != rates) {
            EXPECT_EQ(picture.find("left out"), std::string::npos);
        }
    }
}

// Status 2 stands for arguments that are missing or do not suit the table or the mechanism, status
// 1 for a table that cannot be read or a velocity that cannot be fitted.
TEST(ViewFitPlot, RefusesEachFaultWithItsExitStatus) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string out = folder.path().toStdString() + "/fit.svg";
    const std::string bad = folder.path().toStdString() + "/bad.csv";
    // The row 3 has one field under a header of two and is the third line of the file, which gives
    // the bad.csv:3 expected below.
    std::ofstream(bad) << "S,v\n1,2\n3\n";
    const std::string rates = source + "examples/fit/puromycin_treated.csv";
    const std::string mechanism = source + "examples/fit/michaelis_menten.txt";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        const char* reason;
    } cases[] = {
        {"no data", {"--plot", "fit", "-o", out, mechanism}, 2, "--plot fit needs --data"},
        {"no data for the reciprocal plot",
         {"--plot", "fit-reciprocal", "-o", out, mechanism},
         2,
         "--plot fit-reciprocal needs --data"},
        {"no mechanism for the reciprocal plot",
         {"--plot", "fit-reciprocal", "--data", rates, "-o", out},
         2,
         "give one mechanism file"},
        {"no mechanism",
         {"--plot", "fit", "--data", rates, "-o", out},
         2,
         "give one mechanism file"},
        {"another picture",
         {"--plot", "fit", "--data", rates, "-o", "fit.pdf", mechanism},
         2,
         ".svg or .png"},
        {"a species the table lacks",
         {"--plot", "fit", "--data", rates, "--vary", "A", "-o", out, mechanism},
         2,
         "no column A"},
        {"a step the mechanism lacks",
         {"--plot", "fit", "--data", rates, "--step", "7:1", "-o", out, mechanism},
         2,
         "lorimel-view: "},
        {"a malformed table",
         {"--plot", "fit", "--data", bad, "-o", out, mechanism},
         1,
         "bad.csv:3: the row has 1 fields"},
        {"a velocity without Cleland's form",
         {"--plot", "fit", "--data", rates, "-o", out,
          source + "examples/reactions/substrate_inhibition.txt"},
         1,
         "cannot fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = runProgram(command(c.arguments));
        EXPECT_EQ(run.exitStatus, c.status);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // A refused run must leave nothing at the output path. The cases share that path, so a
        // picture left by one would fail the later ones too.
        EXPECT_EQ(fileText(out), "");
    }
}

} // namespace
} // namespace lorimel
