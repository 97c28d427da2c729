// The pattern generator against the literal merge algorithm on many random matrices.
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/memory_budget.h"
#include "patterns/merge_patterns.h"
#include "patterns/odd_draw_sets.h"
#include "patterns/pattern_generator.h"
#include "trees/tree_count.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace lorimel {
namespace {

// What the random matrices of one family hold.
struct MatrixFamily {
    const char* name;
    int mostStates;
    int mostLink;    // link numbers are drawn from 1..mostLink, so rows repeat them
    double filled;   // chance that a cell holds a link
    bool negative;   // entries may be negative
    bool diagonal;   // the diagonal may hold links
    double emptyRow; // chance that a row holds no link at all
};

void PrintTo(const MatrixFamily& value, std::ostream* out) {
    *out << value.name;
}

LinkMatrix randomMatrix(const MatrixFamily& family, std::mt19937& random) {
    std::uniform_int_distribution<int> states(1, family.mostStates);
    std::uniform_int_distribution<std::int32_t> link(1, family.mostLink);
    std::uniform_real_distribution<double> chance(0, 1);
    const auto n = static_cast<std::size_t>(states(random));
    LinkMatrix matrix(n, std::vector<std::int32_t>(n, 0));
    for (std::size_t row = 0; row < n; ++row) {
        if (chance(random) < family.emptyRow)
            continue;
        for (std::size_t column = 0; column < n; ++column) {
            if ((row == column && !family.diagonal) || chance(random) >= family.filled)
                continue;
            std::int32_t entry = link(random);
            if (family.negative && chance(random) < 0.3)
                entry = -entry;
            matrix[row][column] = entry;
        }
    }
    return matrix;
}

std::string show(const LinkMatrix& matrix) {
    std::string text;
    for (const auto& row : matrix) {
        for (std::int32_t entry : row)
            text += std::to_string(entry) + ' ';
        text += '\n';
    }
    return text;
}

class GeneratorDifferential : public testing::TestWithParam<MatrixFamily> {};

TEST_P(GeneratorDifferential, MatchesTheMergeAlgorithm) {
    const MatrixFamily& family = GetParam();
    std::mt19937 random(20261222);
    for (int round = 0; round < 4000; ++round) {
        const LinkMatrix matrix = randomMatrix(family, random);
        PatternGenerator generator;
        generator.generate(matrix);
        const PatternList expected = mergePatterns(matrix);
        ASSERT_EQ(generator.patterns(), expected) << show(matrix);
        ASSERT_EQ(generator.patternCount(), static_cast<std::int32_t>(expected.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    RandomMatrices, GeneratorDifferential,
    testing::Values(
        // Few link numbers, many cells: rows repeat links and many sets cancel.
        MatrixFamily{"RepeatedLinks", 6, 4, 0.6, false, false, 0.0},
        MatrixFamily{"DiagonalAndNegative", 6, 8, 0.5, true, true, 0.0},
        MatrixFamily{"RowsWithoutLinks", 7, 12, 0.5, false, true, 0.15},
        MatrixFamily{"Sparse", 7, 30, 0.3, true, false, 0.05},
        MatrixFamily{"Dense", 6, 40, 0.9, false, false, 0.0},
        // Link numbers past 255 and past 65535, which the lists hold in wider words.
        MatrixFamily{"LinksPast255", 6, 400, 0.5, true, false, 0.0},
        MatrixFamily{"LinksPast65535", 6, 1 << 20, 0.5, true, true, 0.0},
        // Two states keep their row as it stands; one state has the empty pattern.
        MatrixFamily{"TwoStatesOrFewer", 2, 3, 0.7, true, true, 0.1}),
    [](const auto& param) { return std::string(param.param.name); });

// Mechanisms as a file gives them: numbered pairs, some steps only one way.
TEST(GeneratorDifferential, MatchesTheMergeAlgorithmOnMechanisms) {
    std::mt19937 random(4);
    std::uniform_int_distribution<int> states(2, 7);
    std::uniform_real_distribution<double> chance(0, 1);
    for (int round = 0; round < 4000; ++round) {
        const int n = states(random);
        TransitionList transitions;
        for (int from = 1; from <= n; ++from) {
            for (int to = 1; to <= n; ++to) {
                if (from != to && chance(random) < 0.45)
                    transitions.push_back({from, to, "k", 0});
            }
        }
        numberLinks(transitions);
        const LinkMatrix matrix = buildMatrices(transitions).linkMatrix;
        PatternGenerator generator;
        generator.generate(matrix);
        ASSERT_EQ(generator.patterns(), mergePatterns(matrix)) << show(matrix);
    }
}

// Past 64 rows generate merges; the search itself works there too, on several words a vector:
// a ring of 70 states has 70 trees, a chain of 90 one.
TEST(GeneratorDifferential, SearchMatchesTheMergeAlgorithmBeyondOneWord) {
    for (const int n : {66, 70, 90}) {
        TransitionList transitions;
        const int steps = n == 90 ? n - 1 : n;
        for (int a = 1; a <= steps; ++a) {
            const int b = a % n + 1;
            transitions.push_back({a, b, "f", 0});
            transitions.push_back({b, a, "r", 0});
        }
        numberLinks(transitions);
        const LinkMatrix matrix = buildMatrices(transitions).linkMatrix;
        const PatternList merged = mergePatterns(matrix);
        EXPECT_EQ(oddDrawSets(rowLinkLists(matrix)), merged) << n;
        EXPECT_EQ(merged.size(), n == 90 ? 1u : static_cast<std::size_t>(n));
        PatternGenerator generator;
        generator.generate(matrix);
        EXPECT_EQ(generator.patterns(), merged) << n;
    }
}

// A complete mechanism of 14 states has 14^12 trees, far more than any memory: the generator
// gives up with the allocation failure, before it allocates them. It is handed trees' estimate,
// as every program hands it; without one its first search would count up to the budget.
TEST(GeneratorBudget, RaisesBadAllocForTooManyPatterns) {
    TransitionList transitions;
    for (int a = 1; a <= 14; ++a) {
        for (int b = 1; b <= 14; ++b) {
            if (a != b)
                transitions.push_back({a, b, "k", 0});
        }
    }
    numberLinks(transitions);
    const LinkMatrix matrix = buildMatrices(transitions).linkMatrix;
    PatternGenerator generator;
    EXPECT_THROW(generator.generate(matrix, estimatePatterns(matrix)), MemoryBudgetExceeded);
    EXPECT_EQ(generator.patternCount(), 0);
}

} // namespace
} // namespace lorimel
