/*
 * Compares a mechanism run the way the window does it with a plain run, and checks the memory
 * estimate that belongs to the window's run. Each test opens a mechanism from lines of text, read
 * from an example file or generated, into a Workspace of its own. The run and the estimate both
 * take the mechanism from that workspace, so opening has to come first. A mechanism far beyond the
 * memory budget must end in std::bad_alloc with the earlier results still in place.
 */
#include "app/window_run.h"
#include "session/mechanism_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// A file that cannot be opened gives an empty vector and no failure at this point.
std::vector<std::string> exampleLines(const std::string& name) {
    std::ifstream file(std::string(LORIMEL_SOURCE_DIR "/examples/") + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Every pair of the states joined both ways, line i naming k<i>.
std::vector<std::string> completeLines(int states) {
    // Three states give 1 2 k1, 1 3 k2, 2 1 k3 and so on to 3 2 k6: n(n - 1) lines for n states.
    std::vector<std::string> lines;
    for (int from = 1; from <= states; ++from)
        for (int to = 1; to <= states; ++to)
            if (from != to)
                lines.push_back(std::to_string(from) + " " + std::to_string(to) + " k" +
                                std::to_string(lines.size() + 1));
    return lines;
}

TEST(WindowRunTest, GivesTheTextsOfTheRun) {
    Workspace workspace;
    openMechanism(workspace, exampleLines("random_bi_bi.txt"));
    // Copied after opening and before either run, so both runs start from the same state.
    Workspace same = workspace;
    const RunTexts inWindow = runMechanismInWindow(workspace);
    const RunTexts texts = runMechanism(same);
    EXPECT_EQ(inWindow.count, texts.count);
    EXPECT_EQ(inWindow.patterns, texts.patterns);
    EXPECT_EQ(inWindow.script, texts.script);
}

TEST(WindowRunTest, EstimatesTheTextsItHoldsWithinAFifth) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"three-state cycle", exampleLines("three_state_cycle.txt")},
        {"random bi-bi", exampleLines("random_bi_bi.txt")},
        {"random ter binding", exampleLines("random_ter_binding.txt")},
        {"complete 6", completeLines(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace workspace;
        openMechanism(workspace, c.lines);
        const std::optional<RunMemoryEstimate> estimate = estimateRunMemory(workspace);
        ASSERT_TRUE(estimate.has_value());
        const RunTexts bytes = runMechanismInWindow(workspace);
        EXPECT_NEAR(static_cast<double>(estimate->script), static_cast<double>(bytes.script.size()),
                    0.2 * static_cast<double>(bytes.script.size()));
        EXPECT_NEAR(static_cast<double>(estimate->patternText),
                    static_cast<double>(bytes.patterns.size()),
                    0.2 * static_cast<double>(bytes.patterns.size()));
    }
}

TEST(WindowRunTest, KnowsNoEstimateWhereThePatternsCannotBeCounted) {
    Workspace workspace;
    openMechanism(workspace, exampleLines("michaelis_menten_irreversible.txt"));
    EXPECT_FALSE(estimateRunMemory(workspace).has_value());
    EXPECT_FALSE(checkWindowRunFitsMemory(workspace).has_value());
}

TEST(WindowRunTest, RefusesARunBeyondTheMemoryBudgetAndKeepsThePreviousResults) {
    Workspace workspace;
    openMechanism(workspace, completeLines(3));
    runMechanismInWindow(workspace);
    // A complete graph of n states has n^(n - 2) spanning trees: 3 for three states, about 7.6e60
    // for forty. The count of 3 must survive both this opening and the refused run.
    openMechanism(workspace, completeLines(40));
    EXPECT_THROW(runMechanismInWindow(workspace), std::bad_alloc);
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);
}

} // namespace
} // namespace lorimel
