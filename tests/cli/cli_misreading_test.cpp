// lorimel-cli end to end on files that read otherwise than they are written: the outputs that
// take the file as it reads warn on stderr and keep their bytes, the derivations that build a
// rate law on it refuse, and a line that does not parse names its tab or byte-order mark.
#include "tests/common/case_name.h"
#include "tests/common/cli_run.h"
#include "tests/common/read_file.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace lorimel {
namespace {

// A state below 1 (line 3), which --verify passed as "verified".
constexpr const char* stateBelowOne = "1 2 k1\n2 1 km1\n-1 2 kx\n";
// The concentration A dropped from line 1 by spaces, and the file as it reads.
constexpr const char* spacedProduct = "1 2 k1 * A\n2 1 km1\n2 3 k2\n3 2 km2\n";
constexpr const char* spacedProductAsRead = "1 2 k1\n2 1 km1\n2 3 k2\n3 2 km2\n";
// A tab in line 2 that makes its to-state 1 and its name km1, and the file as it reads.
constexpr const char* tabInLine = "1 2 k1\n2 1\t3 km1\n";
constexpr const char* tabInLineAsRead = "1 2 k1\n2 1 km1\n";
// The states 3 and 4, cut off from 1 and 2 by a mistyped state number.
constexpr const char* cutOff = "1 2 k1\n2 1 km1\n3 4 k2\n4 3 km2\n";
// Two spaces before the name of line 1: its rate constant is empty.
constexpr const char* emptyRate = "1 2  k1\n2 1 km1\n";

// What --verify says of `stateBelowOne`, by either route.
constexpr const char* verifyRefusal =
    "lorimel-cli: error: FILE:3: the state -1 is below 1, and states are numbered from 1: the "
    "transition -1 -> 2 (\"kx\") takes part in nothing\nlorimel-cli: --verify derives nothing "
    "from a file that reads otherwise than it is written, since the result would be wrong\n";

struct MisreadingCase {
    const char* name;
    const char* file;
    QStringList mode; // OUT stands for an output file in the test's folder
    int exitStatus;
    const char* message; // a part of stderr; FILE stands for the mechanism's path
    // The standard output (or the file OUT) is that of the mode on `asRead`, or is `out`; a
    // refusal and a rejected file write nothing.
    const char* asRead = nullptr;
    const char* out = nullptr;
    const char* absent = nullptr; // what stderr must not say
};

const MisreadingCase cases[] = {
    // The outputs that take the file as it reads: a warning, the same bytes.
    {"ScriptWarnsOfTheDroppedConcentration",
     spacedProduct,
     {},
     0,
     "lorimel-cli: warning: FILE:1: the text \"* A\" after the rate field \"k1\" reads as part of "
     "it, but a space ends the field: only \"k1\" is read (write the product without spaces)\n",
     spacedProductAsRead},
    {"DirectedScript",
     spacedProduct,
     {"--directed"},
     0,
     "FILE:1: the text \"* A\"",
     spacedProductAsRead},
    {"SavedScript",
     spacedProduct,
     {"-o", "OUT"},
     0,
     "FILE:1: the text \"* A\"",
     spacedProductAsRead},
    {"PythonForm",
     spacedProduct,
     {"--format", "python"},
     0,
     "FILE:1: the text \"* A\"",
     spacedProductAsRead},
    {"SplitShape",
     tabInLine,
     {"--split"},
     0,
     "lorimel-cli: warning: FILE:2: a tab stands between the fields, and only a single space "
     "separates them: the line reads as the transition 2 -> 1 (\"km1\")\n",
     tabInLineAsRead},
    {"KineticPanel", tabInLine, {"--show", "kinetic"}, 0, "FILE:2: a tab stands", tabInLineAsRead},
    {"LatexForm", tabInLine, {"--format", "latex"}, 0, "FILE:2: a tab stands", tabInLineAsRead},
    {"DiagramDrawsWhatWasRead",
     tabInLine,
     {"--diagram", "OUT.dot"},
     0,
     "FILE:2: a tab stands",
     tabInLineAsRead},
    {"CountOfAStateBelowOne",
     stateBelowOne,
     {"--show", "count"},
     0,
     "lorimel-cli: warning: FILE:3: the state -1 is below 1",
     nullptr,
     "The Pattern List: 1"},
    {"LinksOfAStateBelowOne",
     stateBelowOne,
     {"--show", "links"},
     0,
     "FILE:3: the state -1",
     nullptr,
     "0 2 \r\n2 0 \r\n"},
    {"CountOfCutOffStates",
     cutOff,
     {"--show", "count"},
     0,
     "lorimel-cli: warning: FILE:3: the states 3 and 4 are cut off from the states 1 and 2: no "
     "step joins them (a mistyped state number?)\n",
     nullptr,
     "The Pattern List: 0"},
    {"InputOfAnEmptyRate",
     emptyRate,
     {"--show", "input"},
     0,
     "lorimel-cli: warning: FILE:1: two spaces stand before the rate field, so the rate constant "
     "is empty and the text \"k1\" after it is not read\n",
     nullptr,
     "1 2  k1\r\n2 1 km1\r\n"},

    // The derivations beyond the script: refused with the same message.
    {"VerifyOfAStateBelowOne", stateBelowOne, {"--verify"}, 1, verifyRefusal},
    {"DirectedVerify", stateBelowOne, {"--directed", "--verify"}, 1, verifyRefusal},
    {"RateLawOfTheDroppedConcentration",
     spacedProduct,
     {"--rate-law", "1:2"},
     1,
     "lorimel-cli: error: FILE:1: the text \"* A\" after the rate field \"k1\" reads as part of "
     "it"},
    {"RateLawOfCutOffStates",
     cutOff,
     {"--rate-law", "1:2"},
     1,
     "lorimel-cli: error: FILE:3: the states 3 and 4 are cut off from the states 1 and 2: no "
     "step joins them (a mistyped state number?)\nlorimel-cli: --rate-law derives nothing"},
    {"RateLawVerify",
     tabInLine,
     {"--rate-law", "1:2", "--verify"},
     1,
     "lorimel-cli: error: FILE:2: a tab stands between the fields"},
    {"RateLawOfAnEmptyRate",
     emptyRate,
     {"--rate-law", "1:2"},
     1,
     "lorimel-cli: error: FILE:1: two spaces stand before the rate field"},

    // Lines that do not parse: rejected as before, saying what is there.
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "1 2 k1\n2 1 km1\n",
     {},
     1,
     "Invalid Input File\nFILE:1: the file starts with a UTF-8 byte-order mark (the bytes EF BB "
     "BF), which reads as part of the from-state; save the file without it\n"},
    {"ByteOrderMarkOfTheRateLaw",
     "\xEF\xBB\xBF"
     "1 2 k1\n2 1 km1\n",
     {"--rate-law", "1:2"},
     1,
     "FILE:1: the file starts with a UTF-8 byte-order mark"},
    {"TabsForSpaces",
     "1\t2\tk1\n2 1 km1\n",
     {"--show", "input"},
     1,
     "Invalid Input File\nFILE:1: a tab separates the fields; use single spaces\n"},

    // A rate field that carries concentrations is no misreading; no spelling drops them.
    {"ConcentrationsAreNotRespelled",
     "1 2 k1*A\n2 1 k-1\n",
     {},
     0,
     "lorimel-cli: warning: this file carries concentrations (\"k1*A\" is the rate constant k1 "
     "times the concentration of A): the script takes such a rate field as one name, which MATLAB "
     "and Octave cannot run; lorimel-cli --rate-law and lorimel-view derive the file's velocity\n",
     nullptr,
     nullptr,
     "k1_A"},
    // The Python form takes the concentrations: only the constant's own name is wrong.
    {"ConcentrationsInPython",
     "1 2 k1*A\n2 1 k-1\n",
     {"--format", "python"},
     0,
     "lorimel-cli: warning: Python cannot run this script because of these rate-constant and "
     "species names (the script spells them as the file does):\n  \"k-1\": it holds '-'; try "
     "km1\n",
     nullptr,
     nullptr,
     "k1_A"},
};

class CliMisreading : public testing::TestWithParam<MisreadingCase> {};

// The mode's arguments with OUT in `folder` under `tag`, and the output it writes (stdout or OUT).
struct ModeRun {
    CliRun run;
    QByteArray output;
};

ModeRun runMode(const QTemporaryDir& folder, const QString& tag, const QStringList& mode,
                const QString& mechanism) {
    QStringList arguments;
    QString out;
    for (QString argument : mode) {
        if (argument.startsWith(QStringLiteral("OUT"))) {
            argument.replace(0, 3, folder.filePath(tag));
            out = argument;
        }
        arguments << argument;
    }
    ModeRun result{runCli(arguments << mechanism), {}};
    result.output = out.isEmpty() ? result.run.out : readFile(out);
    if (!out.isEmpty()) {
        EXPECT_TRUE(result.run.out.isEmpty());
    }
    return result;
}

QString write(const QTemporaryDir& folder, const char* name, const char* text) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

TEST_P(CliMisreading, WarnsOrRefuses) {
    const MisreadingCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString mechanism = write(folder, "mechanism.txt", c.file);
    const ModeRun outcome = runMode(folder, QStringLiteral("out"), c.mode, mechanism);
    EXPECT_EQ(outcome.run.exitStatus, c.exitStatus) << outcome.run.err.toStdString();
    const QByteArray message = QByteArray(c.message).replace("FILE", mechanism.toLocal8Bit());
    EXPECT_TRUE(outcome.run.err.contains(message)) << outcome.run.err.toStdString();
    if (c.absent) {
        EXPECT_FALSE(outcome.run.err.contains(c.absent)) << outcome.run.err.toStdString();
    }
    if (c.exitStatus != 0) {
        EXPECT_TRUE(outcome.run.out.isEmpty()) << outcome.run.out.toStdString();
        return;
    }
    if (c.out) {
        EXPECT_EQ(outcome.output, QByteArray(c.out));
    }
    if (c.asRead) {
        const QString asRead = write(folder, "as-read.txt", c.asRead);
        const ModeRun expected = runMode(folder, QStringLiteral("as-read"), c.mode, asRead);
        ASSERT_EQ(expected.run.exitStatus, 0) << expected.run.err.toStdString();
        EXPECT_FALSE(expected.run.err.contains("warning: " + asRead.toLocal8Bit()));
        EXPECT_FALSE(outcome.output.isEmpty());
        EXPECT_EQ(outcome.output, expected.output);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CliMisreading, testing::ValuesIn(cases), CaseName());

} // namespace
} // namespace lorimel
