// The matrix-tree estimate that sizes the generator's list, against the search's own count.
#include "patterns/odd_draw_sets.h"
#include "trees/tree_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace lorimel {
namespace {

struct EstimateCase {
    const char* name;
    std::vector<RowLinkList> rows;
    std::optional<long double> count;
};

void PrintTo(const EstimateCase& value, std::ostream* out) {
    *out << value.name;
}

class Estimate : public testing::TestWithParam<EstimateCase> {};

TEST_P(Estimate, CountsTheSetsOrSaysItCannot) {
    EXPECT_EQ(estimateOddDrawSets(GetParam().rows), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Estimate,
    testing::Values(EstimateCase{"Triangle", {{1, 2}, {1, 3}}, 3.0L},
                    // Link 1 stands twice in the first row: it cancels there and joins only row 2.
                    EstimateCase{"RepeatCancels", {{1, 1, 2}, {1, 3}}, 2.0L},
                    EstimateCase{"LinkInThreeRows", {{1, 2}, {1, 3}, {1, 4}}, std::nullopt},
                    EstimateCase{"RowWithoutLinks", {{1, 2}, {}}, 0.0L},
                    // Rows 1 and 2 are joined only to each other, never to the rest.
                    EstimateCase{"TwoPieces", {{1, 2}, {1, 2}, {3}}, 0.0L}),
    [](const auto& param) { return std::string(param.param.name); });

// Random rows in which each link stands in at most two rows an odd number of times, with
// repeats that cancel and links in no row at all.
std::vector<RowLinkList> randomRows(std::mt19937& random) {
    std::uniform_int_distribution<int> rowCount(2, 7);
    std::uniform_int_distribution<int> linkCount(1, 14);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<RowLinkList> rows(static_cast<std::size_t>(rowCount(random)));
    std::uniform_int_distribution<std::size_t> row(0, rows.size() - 1);
    const int links = linkCount(random);
    for (std::int32_t link = 1; link <= links; ++link) {
        rows[row(random)].push_back(link);
        if (chance(random) < 0.7)
            rows[row(random)].push_back(link);
        if (chance(random) < 0.15) {
            const std::size_t twice = row(random);
            rows[twice].push_back(link);
            rows[twice].push_back(link);
        }
    }
    return rows;
}

TEST(Estimate, MatchesTheCountOfTheSearch) {
    std::mt19937 random(1222);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<RowLinkList> rows = randomRows(random);
        const std::optional<long double> estimate = estimateOddDrawSets(rows);
        ASSERT_TRUE(estimate);
        ASSERT_EQ(std::llround(*estimate), static_cast<long long>(countOddDrawSets(rows))) << round;
    }
}

// The complete graph on n vertices has n^(n-2) spanning trees, far more than any search could
// list at 65 vertices; the estimate stays within rounding of them.
TEST(Estimate, IsCloseOnLargeCompleteGraphs) {
    for (const std::size_t n : {9u, 20u, 65u}) {
        std::vector<RowLinkList> rows(n - 1);
        std::int32_t link = 0;
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = a + 1; b < n; ++b) {
                ++link;
                rows[a].push_back(link);
                if (b < n - 1)
                    rows[b].push_back(link);
            }
        }
        const long double trees = std::pow(static_cast<long double>(n), n - 2.0L);
        const std::optional<long double> estimate = estimateOddDrawSets(rows);
        ASSERT_TRUE(estimate);
        EXPECT_LT(std::fabs(*estimate / trees - 1), 1e-12L) << n;
        if (n == 9) {
            EXPECT_EQ(countOddDrawSets(rows), 4782969u);
        }
    }
}

} // namespace
} // namespace lorimel
