// The velocity a fit adjusts: which constants initial rates at the table's species leave in
// Cleland's form, the shape of the velocity there, and the mechanisms it cannot fit.
#include "fit/fit_model.h"
#include "tests/fit/fit_mechanism.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

using Names = std::vector<std::string>;

std::string example(const std::string& relative) {
    return fileBytes(LORIMEL_SOURCE_DIR "/examples/" + relative);
}

Names names(const std::vector<FittedConstant>& constants) {
    Names result;
    for (const FittedConstant& constant : constants)
        result.push_back(constant.name);
    return result;
}

TEST(FitModel, KeepsTheConstantsAndTermsThatTheTablesSpeciesLeave) {
    const struct {
        const char* file;
        Names species;
        Names parameters;
        Names absent;
        Names numerator;
        Names denominator;
        Names undetermined;
        std::size_t adjusted; // the combinations of constants the form determines
    } cases[] = {
        // Initial rates without products: the textbook forms, V2 and Keq cancelled.
        // P leaves one way: no concentration of the rate law.
        {"fit/michaelis_menten.txt", {"S"}, {"V1", "K_S"}, {}, {"S"}, {"1", "S"}, {}, 2},
        {"rate_laws/ordered_bi_bi.txt",
         {"A", "B"},
         {"V1", "K_A", "K_B", "K_iA"},
         {"P", "Q"},
         {"A*B"},
         {"1", "A", "A*B", "B"},
         {},
         4},
        {"rate_laws/ping_pong_bi_bi.txt",
         {"B", "A"},
         {"V1", "K_A", "K_B"},
         {"P", "Q"},
         {"A*B"},
         {"A", "A*B", "B"},
         {},
         3},
        // Product inhibition by P alone: V1/Keq*K_Q comes only with V2, so the three are
        // fixed only in combination.
        {"rate_laws/ordered_bi_bi.txt",
         {"A", "B", "P"},
         {"V1", "V2", "Keq", "K_A", "K_B", "K_Q", "K_iA", "K_iP"},
         {"Q"},
         {"A*B"},
         {"1", "A", "A*B", "A*B*P", "A*P", "B", "P"},
         {"V2", "Keq", "K_Q"},
         6},
        // Every species: every constant, and the reverse term.
        {"rate_laws/ordered_bi_bi.txt",
         {"A", "B", "P", "Q"},
         {"V1", "V2", "Keq", "K_A", "K_B", "K_P", "K_Q", "K_iA", "K_iB", "K_iP", "K_iQ"},
         {},
         {"A*B", "P*Q"},
         {"1", "A", "A*B", "A*B*P", "A*P", "B", "B*P*Q", "B*Q", "P", "P*Q", "Q"},
         {},
         11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.species.size()) + " species");
        const FitModel model(mechanismRateLaw(example(c.file)), c.species);
        EXPECT_EQ(names(model.parameters()), c.parameters);
        EXPECT_EQ(model.absentSpecies(), c.absent);
        EXPECT_TRUE(model.unusedColumns().empty());
        EXPECT_EQ(model.numeratorMonomials(), c.numerator);
        EXPECT_EQ(model.denominatorMonomials(), c.denominator);
        EXPECT_EQ(model.undetermined(), c.undetermined);
        std::size_t adjusted = 0;
        for (const bool a : model.adjusted())
            adjusted += a ? 1 : 0;
        EXPECT_EQ(adjusted, c.adjusted);
    }
}

TEST(FitModel, TheVelocityIsTheRateLawsWithTheAbsentSpeciesAtZero) {
    // v = V1*A*B / (K_iA*K_B + K_B*A + K_A*B + A*B), the table's columns in its own order and
    // one column that is no species.
    const FitModel model(mechanismRateLaw(example("rate_laws/ordered_bi_bi.txt")), {"I", "B", "A"});
    EXPECT_EQ(model.unusedColumns(), Names{"I"});
    const std::vector<double> values{10, 0.5, 2, 0.3}; // V1, K_A, K_B, K_iA
    const struct { double a, b; } rows[] = {{1, 1}, {0.2, 5}, {4, 0.1}, {0, 3}};
    for (const auto& row : rows) {
        const double table[] = {7, row.b, row.a};
        const double expected =
            10 * row.a * row.b / (0.3 * 2 + 2 * row.a + 0.5 * row.b + row.a * row.b);
        EXPECT_NEAR(model.velocity(values, table), expected, 1e-12) << row.a << " " << row.b;
    }
}

TEST(FitModel, RefusesAVelocityWithoutClelandsFormOrZeroAtEveryRow) {
    const struct {
        const char* file;
        Names species;
        bool noForm; // PlotError; else FitError
        const char* reason;
    } cases[] = {
        {"reactions/random_bi_bi.txt", {"A", "B"}, true, "several forward terms"},
        {"reactions/substrate_inhibition.txt", {"S"}, true, "no product of powers"},
        {"rate_laws/ordered_bi_bi.txt", {"A"}, false, "it lacks B, P, Q"},
        {"fit/michaelis_menten.txt", {"A"}, false, "zero at every row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const RateLaw law = mechanismRateLaw(example(c.file));
        try {
            FitModel model(law, c.species);
            ADD_FAILURE() << "fitted";
        } catch (const FitError& error) {
            EXPECT_FALSE(c.noForm) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        } catch (const PlotError& error) {
            EXPECT_TRUE(c.noForm) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace lorimel
