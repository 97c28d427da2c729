// The determinants that count trees, on small Laplacians whose counts are known.
#include "trees/tree_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace lorimel {
namespace {

// The reduced Laplacian of a graph: its degrees on the diagonal, -1 for each edge.
template <typename Matrix = SquareMatrix>
Matrix reducedLaplacian(std::size_t vertices,
                        const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
    // The last vertex's row and column are left out.
    Matrix matrix(vertices - 1);
    for (const auto& [a, b] : edges) {
        for (std::size_t v : {a, b}) {
            if (v < vertices - 1)
                matrix.at(v, v) += 1;
        }
        if (a < vertices - 1 && b < vertices - 1) {
            matrix.at(a, b) -= 1;
            matrix.at(b, a) -= 1;
        }
    }
    return matrix;
}

TEST(LaplacianDeterminant, CountsSpanningTrees) {
    // K4 has 4^2 trees; a 4-cycle 4; a path 1; two pieces none.
    EXPECT_EQ(
        laplacianDeterminant(reducedLaplacian(4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}})),
        16.0L);
    // Elimination rounds: a count is exact only to some 1e-15 of its size.
    EXPECT_NEAR(static_cast<double>(
                    laplacianDeterminant(reducedLaplacian(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}))),
                4.0, 1e-12);
    EXPECT_EQ(laplacianDeterminant(reducedLaplacian(3, {{0, 1}, {1, 2}})), 1.0L);
    EXPECT_EQ(laplacianDeterminant(reducedLaplacian(4, {{0, 1}, {2, 3}})), 0.0L);
    EXPECT_EQ(laplacianDeterminant(SquareMatrix(0)), 1.0L);
}

TEST(LaplacianDeterminant, CountsExactlyWhereFloatingPointRounds) {
    using Integers = IntegerSquareMatrix;
    EXPECT_EQ(
        exactLaplacianDeterminant(reducedLaplacian<Integers>(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}})),
        4u);
    EXPECT_EQ(exactLaplacianDeterminant(reducedLaplacian<Integers>(4, {{0, 1}, {2, 3}})), 0u);
    EXPECT_EQ(exactLaplacianDeterminant(Integers(0)), 1u);
    // K15 has 15^13 (1.9e15) spanning trees, exactly.
    std::vector<std::pair<std::size_t, std::size_t>> complete;
    for (std::size_t a = 0; a < 15; ++a) {
        for (std::size_t b = a + 1; b < 15; ++b)
            complete.push_back({a, b});
    }
    std::uint64_t expected = 1;
    for (int k = 0; k < 13; ++k)
        expected *= 15;
    EXPECT_EQ(exactLaplacianDeterminant(reducedLaplacian<Integers>(15, complete)), expected);
    // A zero on the diagonal is pivoted past, and the row swap turns the sign.
    Integers matrix(2);
    matrix.at(0, 1) = 2;
    matrix.at(1, 0) = -3;
    EXPECT_EQ(exactLaplacianDeterminant(matrix), 6u);
}

TEST(LaplacianDeterminant, PivotsPastAZeroOnTheDiagonal) {
    SquareMatrix matrix(2);
    matrix.at(0, 1) = 2;
    matrix.at(1, 0) = -3;
    EXPECT_EQ(laplacianDeterminant(matrix), 6.0L);
    matrix.at(1, 0) = 3; // a negative determinant is no count
    EXPECT_EQ(laplacianDeterminant(matrix), 0.0L);
}

} // namespace
} // namespace lorimel
