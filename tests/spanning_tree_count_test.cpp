/*
 * Checks countSpanningTrees against known counts, against inputs it must refuse, and against the
 * number of patterns PatternGenerator makes for random graphs. Graphs are given as lists of state
 * pairs counted from 1, which graph() turns into the symmetric LinkMatrix that both of them read.
 * An empty result means a refusal, while a graph without a spanning tree still has a result, "0".
 */
#include "patterns/pattern_generator.h"
#include "patterns/spanning_tree_count.h"

#include <gtest/gtest.h>

#include <random>

namespace lorimel {
namespace {

// The LinkMatrix of an undirected graph, links numbered by pair as the model numbers them.
LinkMatrix graph(std::size_t n, const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
    LinkMatrix matrix(n, std::vector<std::int32_t>(n, 0));
    std::int32_t link = 0;
    for (auto [a, b] : edges) {
        // Raised before it is stored, so links start at 1 and 0 stays free to mean no step. The
        // one pair {1, 3} of three states puts 1 at [0][2] and [2][0].
        matrix[a - 1][b - 1] = ++link;
        matrix[b - 1][a - 1] = link;
    }
    return matrix;
}

LinkMatrix complete(std::size_t n) {
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    for (std::size_t a = 1; a <= n; ++a)
        for (std::size_t b = a + 1; b <= n; ++b)
            edges.emplace_back(a, b);
    return graph(n, edges);
}

TEST(CountSpanningTrees, KnownGraphs) {
    EXPECT_EQ(countSpanningTrees(complete(1))->decimal, "1");
    EXPECT_EQ(countSpanningTrees(complete(2))->decimal, "1");
    // Cayley's formula n^(n-2) gives 8^6 = 262144.
    EXPECT_EQ(countSpanningTrees(complete(8))->decimal, "262144");
    // Cayley: 30^28 needs more than 128 bits.
    EXPECT_EQ(countSpanningTrees(complete(30))->decimal,
              "228767924549610000000000000000000000000000");
    const auto cube = graph(8, {{1, 2},
                                {1, 3},
                                {1, 4},
                                {2, 5},
                                {2, 6},
                                {3, 5},
                                {3, 7},
                                {4, 6},
                                {4, 7},
                                {5, 8},
                                {6, 8},
                                {7, 8}});
    EXPECT_EQ(countSpanningTrees(cube)->decimal, "384");
    EXPECT_NEAR(static_cast<double>(countSpanningTrees(cube)->approximate), 384.0, 1e-9);
    // State 2 stands alone: no tree joins it.
    EXPECT_EQ(countSpanningTrees(graph(3, {{1, 3}}))->decimal, "0");
}

TEST(CountSpanningTrees, OnlyForStepsListedBothWays) {
    EXPECT_FALSE(countSpanningTrees({{0, 1}, {0, 0}}));                  // one-way step
    EXPECT_FALSE(countSpanningTrees({{1, 2}, {2, 0}}));                  // a transition to itself
    EXPECT_FALSE(countSpanningTrees({{0, 1, 1}, {1, 0, 2}, {1, 2, 0}})); // one number, two pairs
    EXPECT_FALSE(countSpanningTrees({}));
    EXPECT_TRUE(countSpanningTrees({{0, -1}, {1, 0}})); // magnitudes count
}

TEST(CountSpanningTrees, AgreesWithTheGeneratorOnRandomMechanisms) {
    std::mt19937 random(20261222);
    for (int trial = 0; trial < 300; ++trial) {
        // From 2 to 7 states, so at most 7^5 = 16807 trees to generate. Each pair is linked with
        // even chance, so some graphs fall apart, and there the generator must have 0 patterns to
        // match.
        const std::size_t n = 2 + random() % 6;
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        for (std::size_t a = 1; a <= n; ++a)
            for (std::size_t b = a + 1; b <= n; ++b)
                if (random() % 2 == 0)
                    edges.emplace_back(a, b);
        const LinkMatrix matrix = graph(n, edges);
        PatternGenerator generator;
        generator.generate(matrix);
        ASSERT_EQ(countSpanningTrees(matrix)->decimal, std::to_string(generator.patternCount()))
            << "trial " << trial;
    }
}

} // namespace
} // namespace lorimel
