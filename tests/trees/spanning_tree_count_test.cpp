#include "patterns/pattern_generator.h"
#include "trees/tree_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace lorimel {
namespace {

// The LinkMatrix of an undirected graph, links numbered by pair as the model numbers them.
LinkMatrix graph(std::size_t n, const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
    LinkMatrix matrix(n, std::vector<std::int32_t>(n, 0));
    std::int32_t link = 0;
    for (auto [a, b] : edges) {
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
        // The estimate the callers hand to generate, where it lists odd draw sets.
        const std::optional<long double> estimate = estimatePatterns(matrix);
        ASSERT_EQ(estimate.has_value(), n >= 3) << "trial " << trial;
        if (estimate) {
            ASSERT_EQ(std::llround(*estimate), generator.patternCount()) << "trial " << trial;
        }
    }
}

TEST(SpanningTreeShares, AreTheEdgesEffectiveResistances) {
    // A 4-cycle: each edge lies in 3 of its 4 trees. A path: every edge in its one tree. A
    // triangle with a pendant edge: the triangle's edges in 2 of 3 trees, the pendant in all.
    struct Case {
        std::size_t vertices;
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        std::vector<long double> shares;
    };
    const std::vector<Case> cases = {
        {4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}, {0.75L, 0.75L, 0.75L, 0.75L}},
        {3, {{0, 1}, {1, 2}}, {1, 1}},
        {4, {{0, 1}, {0, 2}, {1, 2}, {2, 3}}, {2.0L / 3, 2.0L / 3, 2.0L / 3, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<long double> shares = spanningTreeShares(c.vertices, c.edges);
        ASSERT_EQ(shares.size(), c.shares.size());
        for (std::size_t k = 0; k < shares.size(); ++k)
            EXPECT_NEAR(static_cast<double>(shares[k]), static_cast<double>(c.shares[k]), 1e-12)
                << c.vertices << " vertices, edge " << k;
    }
}

TEST(InTreeShares, CountTheInTreesAndTheirArcs) {
    // A 3-cycle both ways, into node 0: 3 in-trees; 1 -> 0 and 2 -> 0 in two each, 1 -> 2 and
    // 2 -> 1 in one each; arcs out of the target in none.
    const std::vector<std::pair<std::size_t, std::size_t>> cycle = {{0, 1}, {1, 0}, {1, 2},
                                                                    {2, 1}, {0, 2}, {2, 0}};
    const InTreeShares both = inTreeShares(3, 0, cycle);
    EXPECT_EQ(both.trees, 3.0L);
    const std::vector<double> expected = {0, 2.0 / 3, 1.0 / 3, 1.0 / 3, 0, 2.0 / 3};
    ASSERT_EQ(both.shares.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(static_cast<double>(both.shares[k]), expected[k], 1e-12) << "arc " << k;
    // One way 0 -> 1 -> 2: a single in-tree into 2, none into 0.
    const std::vector<std::pair<std::size_t, std::size_t>> chain = {{0, 1}, {1, 2}};
    EXPECT_EQ(inTreeShares(3, 2, chain).trees, 1.0L);
    EXPECT_EQ(inTreeShares(3, 2, chain).shares, (std::vector<long double>{1, 1}));
    EXPECT_EQ(inTreeShares(3, 0, chain).trees, 0.0L);
    EXPECT_TRUE(inTreeShares(3, 0, chain).shares.empty());
}

} // namespace
} // namespace lorimel
