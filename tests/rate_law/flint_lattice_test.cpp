#include "rate_law/flint_lattice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace lorimel {
namespace {

// A x for A given by its columns.
IntegerVector times(const std::vector<IntegerVector>& columns, const IntegerVector& x) {
    IntegerVector product(columns.empty() ? 0 : columns.front().size(), 0);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (std::size_t r = 0; r < product.size(); ++r)
            product[r] += columns[j][r] * x[j];
    }
    return product;
}

struct SystemCase {
    const char* name;
    std::vector<IntegerVector> columns;
    IntegerVector b;
    bool solvable;
    std::size_t kernelSize;
};

TEST(FlintLatticeTest, SolvesOverTheIntegersWithTheWholeKernel) {
    const std::vector<SystemCase> cases = {
        {"one column", {{2, 4}}, {6, 12}, true, 0},
        {"rational but not integer", {{2, 4}}, {1, 2}, false, 0},
        {"inconsistent", {{1, 0}, {1, 0}}, {1, 1}, false, 0},
        // x1 - x2 = 1 and x2 - x3 = 0, three unknowns: one kernel vector (1, 1, 1).
        {"with a kernel", {{1, 0}, {-1, 1}, {0, -1}}, {1, 0}, true, 1},
        // 6 x1 + 10 x2 + 15 x3 = 1: gcd 1, a solution though no pair of columns has one.
        {"gcd of three", {{6}, {10}, {15}}, {1}, true, 2},
        {"nothing to solve for", {}, {0, 0}, true, 0},
        {"nothing to solve with", {}, {0, 1}, false, 0},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<IntegerSolutions> solutions = solveOverIntegers(c.columns, c.b);
        ASSERT_EQ(solutions.has_value(), c.solvable);
        if (!solutions)
            continue;
        if (!c.columns.empty()) {
            EXPECT_EQ(times(c.columns, solutions->particular), c.b);
        }
        EXPECT_EQ(solutions->kernel.size(), c.kernelSize);
        for (const IntegerVector& y : solutions->kernel)
            EXPECT_EQ(times(c.columns, y), IntegerVector(c.b.size(), 0));
        EXPECT_EQ(integerRank(solutions->kernel), c.kernelSize);
    }
}

TEST(FlintLatticeTest, KernelIsReducedAndLargeEntriesStayExact) {
    // Columns whose kernel, as the transform first finds it, has large entries: the reduced
    // basis of x1 + 1000 x2 - 1001 x3 = 0 holds (1, 1, 1).
    const std::vector<IntegerVector> columns = {{1}, {1000}, {-1001}};
    const std::optional<IntegerSolutions> solutions = solveOverIntegers(columns, {0});
    ASSERT_TRUE(solutions.has_value());
    ASSERT_EQ(solutions->kernel.size(), 2u);
    bool hasShortVector = false;
    for (const IntegerVector& y : solutions->kernel)
        hasShortVector = hasShortVector ||
                         (std::llabs(y[0]) <= 1 && std::llabs(y[1]) <= 1 && std::llabs(y[2]) <= 1);
    EXPECT_TRUE(hasShortVector);

    // Entries near 2^40, which the elimination multiplies together: the answer is still exact.
    const std::int64_t big = std::int64_t(1) << 40;
    const std::vector<IntegerVector> wide = {{big, 1}, {big + 1, 1}};
    const std::optional<IntegerSolutions> exact = solveOverIntegers(wide, {1, 0});
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->particular, (IntegerVector{-1, 1}));
}

TEST(FlintLatticeTest, RankCountsIndependentVectors) {
    EXPECT_EQ(integerRank({}), 0u);
    EXPECT_EQ(integerRank({{1, 2, 3}, {2, 4, 6}}), 1u);
    EXPECT_EQ(integerRank({{1, 0, 1}, {0, 1, 1}, {1, 1, 2}}), 2u);
    EXPECT_EQ(integerRank({{std::numeric_limits<std::int64_t>::max(), 1}, {1, 0}}), 2u);
}

} // namespace
} // namespace lorimel
