// The small shared helpers of support/.
#include "support/magnitude.h"
#include "support/quoted.h"
#include "support/script_operators.h"
#include "support/short_copy.h"
#include "support/union_find.h"
#include "trees/tree_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace lorimel {
namespace {

TEST(Magnitude, IsDefinedForEveryValue) {
    EXPECT_EQ(magnitude(0), 0u);
    EXPECT_EQ(magnitude(7), 7u);
    EXPECT_EQ(magnitude(-7), 7u);
    EXPECT_EQ(magnitude(std::numeric_limits<std::int32_t>::max()), 2147483647u);
    EXPECT_EQ(magnitude(std::numeric_limits<std::int32_t>::min()), 2147483648u);
}

TEST(Quoted, KeepsEveryByte) {
    EXPECT_EQ(quoted(""), "\"\"");
    EXPECT_EQ(quoted("k-1"), "\"k-1\"");
    EXPECT_EQ(quoted(std::string_view("a\0\"b", 4)), std::string("\"a\0\"b\"", 6));
}

TEST(ScriptOperators, AreTheScriptsPunctuation) {
    for (char c : std::string_view("*+/()=;,[]%"))
        EXPECT_TRUE(isScriptOperator(c)) << c;
    for (char c : std::string_view("k1_-.^ \t'"))
        EXPECT_FALSE(isScriptOperator(c)) << c;
    EXPECT_FALSE(isScriptOperator('\0'));
}

TEST(CopyShort, CopiesEveryLengthExactly) {
    // Every length around the boundaries of its fixed-size moves, into a buffer whose bytes
    // beyond the copy must stay as they were.
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t length = 0; length <= 33; ++length) {
        std::string buffer(40, '.');
        char* end = copyShort(buffer.data(), std::string_view(source).substr(0, length));
        EXPECT_EQ(end, buffer.data() + length);
        EXPECT_EQ(buffer, source.substr(0, length) + std::string(40 - length, '.'))
            << "length " << length;
    }
}

TEST(UnionFind, JoinsCountsAndUndoesInReverse) {
    UnionFind sets(5);
    EXPECT_EQ(sets.sets(), 5u);
    EXPECT_TRUE(sets.join(0, 1));
    EXPECT_TRUE(sets.join(2, 3));
    EXPECT_TRUE(sets.join(1, 3));
    EXPECT_FALSE(sets.join(0, 2)); // one set already: nothing to undo for it
    EXPECT_EQ(sets.sets(), 2u);
    EXPECT_EQ(sets.find(0), sets.find(3));
    sets.undo();
    EXPECT_NE(sets.find(0), sets.find(3));
    EXPECT_EQ(sets.find(2), sets.find(3));
    sets.undo();
    sets.undo();
    EXPECT_EQ(sets.sets(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(sets.find(k), k);
}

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
