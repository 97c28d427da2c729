/*
 * Checks the pattern generator on matrices small enough to work out by hand, and the merge
 * functions on their own. A pattern takes one link from each row but the highest, and a set of
 * links drawn an even number of times cancels. The table cases each use a fresh generator, while a
 * separate test runs one generator twice.
 */
#include "patterns/merge_patterns.h"
#include "patterns/pattern_generator.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

namespace lorimel {
namespace {

struct GenerateCase {
    const char* name;
    LinkMatrix linkMatrix;
    PatternList patterns;
};

class Generate : public testing::TestWithParam<GenerateCase> {};

TEST_P(Generate, GivesPatternsAndCount) {
    PatternGenerator generator;
    generator.generate(GetParam().linkMatrix);
    EXPECT_EQ(generator.patterns(), GetParam().patterns);
    EXPECT_EQ(generator.patternCount(), static_cast<std::int32_t>(GetParam().patterns.size()));
}

// In LinkTwiceInLaterRowCancels the rows {1, 2} and {1, 1} draw {1, 2} twice, so nothing is left.
// In LinkTwiceInFirstRow the rows {1, 1, 2} and {1, 3} draw {1, 3} twice and lose it, but {1, 2}
// and {2, 3} once.
INSTANTIATE_TEST_SUITE_P(
    Matrices, Generate,
    testing::Values(
        GenerateCase{"Triangle", {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}, {{1, 2}, {1, 3}, {2, 3}}},
        // The loop 1-2-3 is drawn both ways round and cancels.
        GenerateCase{"TriangleWithTail",
                     {{0, 1, 2, 0}, {1, 0, 3, 0}, {2, 3, 0, 4}, {0, 0, 4, 0}},
                     {{1, 2, 4}, {1, 3, 4}, {2, 3, 4}}},
        GenerateCase{"Chain", {{0, 1, 0}, {1, 0, 2}, {0, 2, 0}}, {{1, 2}}},
        // Run one way only, the loop can be drawn once and stays.
        GenerateCase{"OneWayLoop",
                     {{0, 1, 0, 0}, {0, 0, 2, 0}, {3, 0, 0, 4}, {0, 0, 4, 0}},
                     {{1, 2, 3}, {1, 2, 4}}},
        GenerateCase{"StateWithoutOutgoingLink", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {}},
        GenerateCase{
            "HighestRowNeverRead", {{0, 1, 2}, {1, 0, 3}, {9, 9, 9}}, {{1, 2}, {1, 3}, {2, 3}}},
        GenerateCase{"TwoStates", {{0, 1}, {1, 0}}, {{1}}},
        GenerateCase{"TwoStatesKeepRowOrder", {{5, 1}, {1, 0}}, {{5}, {1}}},
        GenerateCase{"TwoStatesKeepRepeats", {{1, 1}, {0, 0}}, {{1}, {1}}},
        GenerateCase{"NegativeEntriesByMagnitude",
                     {{0, -1, 2}, {1, 0, -3}, {2, 3, 0}},
                     {{1, 2}, {1, 3}, {2, 3}}},
        GenerateCase{"LinkTwiceInLaterRowCancels", {{0, 1, 2}, {1, 0, 1}, {0, 0, 0}}, {}},
        GenerateCase{"LinkTwiceInFirstRow", {{1, 1, 2}, {1, 0, 3}, {0, 0, 0}}, {{1, 2}, {2, 3}}},
        // The one tree of a single state has no links.
        GenerateCase{"OneState", {{7}}, {{}}}),
    CaseName());

// The second matrix has a lower row without links and so no patterns; leftovers of the first run's
// three would show.
TEST(Generate, ReplacesThePreviousRun) {
    PatternGenerator generator;
    generator.generate({{0, 1, 2}, {1, 0, 3}, {2, 3, 0}});
    generator.generate({{0, 1, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(generator.patternCount(), 0);
    EXPECT_TRUE(generator.patterns().empty());
}

TEST(MergeRow, MakesCandidatesInOrderThenCancelsPairs) {
    EXPECT_EQ(mergeRow(seedPatterns({1, 2}), {1, 3}), (PatternList{{1, 2}, {1, 3}, {2, 3}}));
    // {1, 2} with 3 and {1, 3} with 2 both give {1, 2, 3}, which cancels; a link already in the
    // pattern gives no candidate.
    EXPECT_EQ(mergeRow({{1, 2}, {1, 3}, {2, 3}}, {2, 3, 4}),
              (PatternList{{1, 2, 4}, {1, 3, 4}, {2, 3, 4}}));
    EXPECT_TRUE(mergeRow({}, {1, 2}).empty());
    EXPECT_TRUE(mergeRow({{1}}, {}).empty());
}

TEST(RowLinkLists, SkipZerosKeepRepeatsAndLeaveOutTheHighestRow) {
    EXPECT_EQ(rowLinkLists({{0, 1, 1}, {-2, 0, 3}, {4, 5, 0}}),
              (std::vector<RowLinkList>{{1, 1}, {2, 3}}));
    // The only row is also the highest, so no list is left.
    EXPECT_TRUE(rowLinkLists({{0}}).empty());
}

} // namespace
} // namespace lorimel
