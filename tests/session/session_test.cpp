/*
 * Follows a mechanism from its input lines to the panel texts, the generated script and the bytes
 * saved. openMechanism fills a Workspace and returns the input, link and kinetic texts, and
 * runMechanism then works on that same Workspace and returns the count, patterns and script. The
 * Workspace is the state carried between calls, so the tests that repeat a call or make it fail
 * look into it afterwards to see which parts were replaced. The last test turns a run's script
 * into saved bytes and back.
 */
#include "session/mechanism_session.h"
#include "session/panel_texts.h"
#include "session/saved_script_bytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace lorimel {
namespace {

// Three states linked both ways in a triangle. Two of the three links are enough to join all the
// states, which gives the 3 patterns the tests below count on.
const std::vector<std::string> cycleLines{"1 2 a", "2 1 b", "1 3 c", "3 1 d", "2 3 e", "3 2 f"};

TEST(PanelTexts, TwoStateExample) {
    Workspace workspace;
    const OpenTexts texts = openMechanism(workspace, {"1 2 k1", "2 1 k-1"});
    EXPECT_EQ(texts.input, "1 2 k1\r\n2 1 k-1\r\n");
    // The line "1 2 k1" fills row 1, column 2. Each entry is followed by a space, the last of a
    // row too.
    EXPECT_EQ(texts.links, "0 1 \r\n1 0 \r\n");
    EXPECT_EQ(texts.kinetic, "0 k1 \r\nk-1 0 \r\n");
}

// The highest state number sets the size: 3 here, so state 2, which no line names, still has its
// row and column.
TEST(PanelTexts, MissingStateShowsAsZeros) {
    Workspace workspace;
    const OpenTexts texts = openMechanism(workspace, {"1 3 k1", "3 1 k2"});
    EXPECT_EQ(texts.links, "0 0 1 \r\n0 0 0 \r\n1 0 0 \r\n");
    EXPECT_EQ(texts.kinetic, "0 0 k1 \r\n0 0 0 \r\nk2 0 0 \r\n");
}

// The explicit length 7 carries the NUL and the y into the string. Transition 2 to 1 is given
// twice: the input text keeps both lines, while the kinetic matrix holds the later z.
TEST(PanelTexts, BytesStandAsTheyAreAndStopAtNul) {
    Workspace workspace;
    const OpenTexts texts =
        openMechanism(workspace, {"1 2 k\xE9", std::string("2 1 x\0y", 7), "2 1 z"});
    EXPECT_EQ(texts.input, "1 2 k\xE9\r\n2 1 x\r\n2 1 z\r\n");
    EXPECT_EQ(texts.kinetic, "0 k\xE9 \r\nz 0 \r\n");
}

TEST(PanelTexts, EmptyModelGivesEmptyTexts) {
    Workspace workspace;
    const OpenTexts texts = openMechanism(workspace, {});
    EXPECT_EQ(texts.input + texts.links + texts.kinetic, "");
    EXPECT_FALSE(hasModel(workspace));
}

TEST(PanelTexts, CountAndPatterns) {
    EXPECT_EQ(countText(3), "The Pattern List: 3");
    EXPECT_EQ(countText(0), "The Pattern List: 0");
    EXPECT_EQ(patternListHeading, "The Pattern List: ");
    // Links are printed as stored; only the first patternCount patterns are shown.
    EXPECT_EQ(patternText(2, {{1, 2}, {-1, 3}, {2, 3}}), "1 2 \r\n-1 3 \r\n");
    EXPECT_EQ(patternText(0, {}), "");
    // A pattern without links still takes up a line.
    EXPECT_EQ(patternText(1, {{}}), "\r\n");
}

TEST(Session, RunShowsCountPatternsAndScript) {
    Workspace workspace;
    openMechanism(workspace, cycleLines);
    ASSERT_TRUE(hasModel(workspace));
    const RunTexts first = runMechanism(workspace);
    EXPECT_EQ(first.count, "The Pattern List: 3");
    EXPECT_EQ(first.patterns, "1 2 \r\n1 3 \r\n2 3 \r\n");
    EXPECT_EQ(first.script.substr(first.script.size() - 17), "F(3) = E(3)/D; \r\n");
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);

    // A second run starts its patterns afresh; adding to the first run's would show 6 instead of
    // 3.
    const RunTexts second = runMechanism(workspace);
    EXPECT_EQ(second.count + second.patterns + second.script,
              first.count + first.patterns + first.script);
}

TEST(Session, RejectedFileLeavesTheWorkspaceAsItWas) {
    Workspace workspace;
    openMechanism(workspace, cycleLines);
    runMechanism(workspace);
    const TransitionList transitions = workspace.transitionList;
    const LinkMatrix links = workspace.linkMatrix;

    // Two good lines come before the bad one, so nothing may reach the workspace until the whole
    // list has been read.
    EXPECT_THROW(openMechanism(workspace, {"1 2 k1", "2 1 k2", "a 2 k3"}), std::invalid_argument);
    EXPECT_THROW(openMechanism(workspace, {"1 2147483648 k"}), std::out_of_range);
    // This number still fits a 32-bit int, unlike the one above, but matrices for that many states
    // don't fit in memory.
    EXPECT_THROW(openMechanism(workspace, {"1 2147483647 k"}), std::bad_alloc);

    EXPECT_EQ(workspace.transitionList, transitions);
    EXPECT_EQ(workspace.linkMatrix, links);
    EXPECT_EQ(workspace.kineticMatrix.size(), 3u);
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);
}

TEST(Session, OpenKeepsTheLastRunsResults) {
    Workspace workspace;
    openMechanism(workspace, cycleLines);
    runMechanism(workspace);
    openMechanism(workspace, {"1 2 k1", "2 1 k2"});
    // Opening replaces the matrices only: the generator still holds the cycle's 3 patterns beside
    // a matrix of 2 states, until the next run.
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);
    EXPECT_EQ(workspace.linkMatrix.size(), 2u);
    EXPECT_EQ(runMechanism(workspace).count, "The Pattern List: 1");
}

TEST(Session, RunBeyondMemoryKeepsThePreviousResults) {
    Workspace workspace;
    openMechanism(workspace, cycleLines);
    runMechanism(workspace);
    std::vector<std::string> complete;
    // Links all 30 states to one another, 870 lines. A complete graph of n states has n^(n-2)
    // spanning trees, 3 for the triangle but 30^28 here, so the run has to fail.
    for (int a = 1; a <= 30; ++a) {
        for (int b = a + 1; b <= 30; ++b) {
            complete.push_back(std::to_string(a) + " " + std::to_string(b) + " k");
            complete.push_back(std::to_string(b) + " " + std::to_string(a) + " j");
        }
    }
    openMechanism(workspace, complete);
    EXPECT_THROW(runMechanism(workspace), std::bad_alloc);
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);
}

// The saved bytes of a script, as the window and lorimel-cli --output save them.
std::string savedBytes(std::string_view script) {
    std::string saved;
    appendSavedBytes(saved, script);
    return saved;
}

TEST(SavedScriptBytes, EveryLineEndsWithTwoCarriageReturnsAndALineFeed) {
    Workspace workspace;
    openMechanism(workspace, {"1 2 k\xE9", "2 1 b"});
    const std::string script = runMechanism(workspace).script;
    const std::string bytes = savedBytes(script);

    // One byte longer than the 17 of the script's own last line, for the added carriage return.
    EXPECT_EQ(bytes.substr(bytes.size() - 18), std::string("F(2) = E(2)/D; \r\r\n"));
    EXPECT_NE(bytes.find("k\xE9 = K(1)\r\r\n"), std::string::npos);
    // Reading it back and taking CR CR LF for CR LF gives the text exactly.
    std::string restored;
    // A match skips three bytes, two here and one by the loop, so a line feed that reaches the
    // else branch lacks its two carriage returns.
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes.compare(k, 3, "\r\r\n") == 0) {
            restored += "\r\n";
            k += 2;
        } else {
            ASSERT_NE(bytes[k], '\n') << "a line feed without CR CR at " << k;
            restored += bytes[k];
        }
    }
    EXPECT_EQ(restored, script);
    EXPECT_EQ(savedBytes(""), "");
    // Every line feed gains a CR, wherever it stands.
    EXPECT_EQ(savedBytes("\n"), "\r\n");
    // The carriage return at the end has no line feed after it and stays single.
    EXPECT_EQ(savedBytes("a\n\nb\r"), "a\r\n\r\nb\r");
}

} // namespace
} // namespace lorimel
