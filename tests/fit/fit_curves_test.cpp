// The numbers of a fit's plot: the rows grouped by the other concentrations, the fitted curves
// at each group's concentrations, and the residuals.
#include "fit/fit_curves.h"
#include "tests/fit/fit_mechanism.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

// P is 0 in all three rows, so the default passes over it and takes A, in column 1. Naming P still
// selects it, although it does not vary.
TEST(FitCurves, TheSpeciesPlottedIsTheOneNamedElseTheFirstThatVaries) {
    const RateData data = readRateData("P,A,B,v\n0,1,2,3\n0,2,2,4\n0,1,4,5\n");
    const struct {
        const char* varied;
        std::size_t column;
    } cases[] = {{"", 1}, {"B", 2}, {"P", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(plottedColumn(data, c.varied), c.column) << c.varied;
    // A name that is no column and a table without any species are both errors.
    EXPECT_THROW(plottedColumn(data, "Q"), FitError);
    EXPECT_THROW(plottedColumn(readRateData("v\n1\n"), ""), FitError);
    // Where nothing varies, the first species is taken instead of failing.
    EXPECT_EQ(plottedColumn(readRateData("A,v\n1,2\n1,3\n"), ""), 0u);
}

TEST(FitCurves, GroupsTheRowsAndDrawsEachFittedVelocityThroughItsGroup) {
    const RateData data = readRateData("A,B,v\n"
                                       "0.5,1,2.0\n"
                                       "1,1,3.0\n"
                                       "0.5,4,4.0\n"
                                       "2,1,3.5\n"
                                       "1,4,5.5\n");
    const FitModel model(
        mechanismRateLaw(fileBytes(LORIMEL_SOURCE_DIR "/examples/rate_laws/ordered_bi_bi.txt")),
        data.species);
    // Each entry holds a pointer to the model, which therefore has to outlive the list. The two
    // share one model and differ in their estimates, given in the order of the model's parameters.
    const std::vector<FittedVelocity> velocities{
        {"ordered", &model, {10, 0.5, 2, 0.3}}, // V1, K_A, K_B, K_iA
        {"other", &model, {5, 1, 1, 1}},
    };
    const FitPlot plot = fitPlot(data, velocities, 0, 5);

    EXPECT_EQ(plot.xTitle, "[A]");
    ASSERT_EQ(plot.measured.size(), 2u);
    EXPECT_EQ(plot.measured[0].label, "B = 1");
    // Rows 1, 2 and 4 of the table have B = 1. Groups come in the order in which their B first
    // appears, and points in the order of their rows.
    EXPECT_EQ(plot.measured[0].points,
              (std::vector<std::pair<double, double>>{{0.5, 2.0}, {1, 3.0}, {2, 3.5}}));
    EXPECT_EQ(plot.measured[1].label, "B = 4");
    EXPECT_EQ(plot.measured[1].points,
              (std::vector<std::pair<double, double>>{{0.5, 4.0}, {1, 5.5}}));

    ASSERT_EQ(plot.fitted.size(), 2u);
    ASSERT_EQ(plot.residuals.size(), 2u);
    for (std::size_t m = 0; m < velocities.size(); ++m) {
        const std::vector<double>& p = velocities[m].estimates;
        // The rate law written out by hand, as a check independent of the model. With the first
        // estimates, A = 0.5 and B = 1 give 5 / (0.6 + 1 + 0.5 + 0.5), about 1.923, so the first
        // row's residual is about 0.077.
        auto v = [&](double a, double b) {
            return p[0] * a * b / (p[3] * p[2] + p[2] * a + p[1] * b + a * b);
        };
        ASSERT_EQ(plot.fitted[m].size(), 2u);
        EXPECT_EQ(plot.fitted[m][1].label, velocities[m].name + ", B = 4");
        for (std::size_t g = 0; g < 2; ++g) {
            const double b = g == 0 ? 1 : 4;
            const std::vector<std::pair<double, double>>& curve = plot.fitted[m][g].points;
            // From 0 to the largest A, in 5 points.
            ASSERT_EQ(curve.size(), 5u);
            EXPECT_EQ(curve.front().first, 0);
            // The range is that of the whole table: the curve for B = 4 also runs to 2, though its
            // own rows stop at A = 1.
            EXPECT_EQ(curve.back().first, 2);
            for (const auto& [a, fitted] : curve)
                EXPECT_NEAR(fitted, v(a, b), 1e-12) << a;
        }
        // Residuals form one series per velocity over all rows, not one per group, so they carry
        // the velocity's name alone.
        EXPECT_EQ(plot.residuals[m].label, velocities[m].name);
        ASSERT_EQ(plot.residuals[m].points.size(), data.rowCount());
        for (std::size_t r = 0; r < data.rowCount(); ++r) {
            EXPECT_EQ(plot.residuals[m].points[r].first, data.row(r)[0]);
            EXPECT_NEAR(plot.residuals[m].points[r].second,
                        data.rates[r] - v(data.row(r)[0], data.row(r)[1]), 1e-12);
        }
    }
}

TEST(FitCurves, ATableOfOneSpeciesHasOneUnlabelledGroup) {
    const RateData data = readRateData("S,v\n1,2\n3,4\n");
    const FitModel model(
        mechanismRateLaw(fileBytes(LORIMEL_SOURCE_DIR "/examples/fit/michaelis_menten.txt")),
        data.species);
    const std::vector<FittedVelocity> velocities{{"mm", &model, {5, 1}}};
    // With no other species to group by, the label is empty and the curve's label has no group
    // part. Leaving out the last argument gives the default of 50 points.
    const FitPlot plot = fitPlot(data, velocities, 0);
    ASSERT_EQ(plot.measured.size(), 1u);
    EXPECT_EQ(plot.measured[0].label, "");
    EXPECT_EQ(plot.fitted[0][0].label, "mm");
    EXPECT_EQ(plot.fitted[0][0].points.size(), 50u);
}

TEST(FitCurves, TheDoubleReciprocalPlotLeavesOutWhatItCannotShowAndKeepsTheGroups) {
    // Rows of A = 0 or v <= 0 have no 1/v against 1/A; B = 0 leaves a group of no points
    // whose fitted v is 0 throughout.
    const RateData data = readRateData("A,B,v\n"
                                       "0.5,1,2.0\n"
                                       "0,1,0.3\n"
                                       "2,1,-0.1\n"
                                       "1,1,0\n"
                                       "1,0,0\n"
                                       "0.25,4,4.0\n"
                                       "4,4,5.5\n");
    const FitModel model(
        mechanismRateLaw(fileBytes(LORIMEL_SOURCE_DIR "/examples/rate_laws/ordered_bi_bi.txt")),
        data.species);
    const std::vector<FittedVelocity> velocities{{"ordered", &model, {10, 0.5, 2, 0.3}}};
    const std::vector<double>& p = velocities[0].estimates;
    auto v = [&](double a, double b) {
        return p[0] * a * b / (p[3] * p[2] + p[2] * a + p[1] * b + a * b);
    };
    // Both plots are made from the same input, so the direct one serves as the reference for the
    // groups and residuals of the reciprocal one.
    const FitPlot direct = fitPlot(data, velocities, 0, 3);
    const FitPlot plot = reciprocalFitPlot(data, velocities, 0, 3);
    EXPECT_FALSE(direct.reciprocal);
    EXPECT_EQ(direct.leftOut, 0u);
    EXPECT_TRUE(plot.reciprocal);
    // Seven rows less the three points shown: the row with A = 0, the one with v = -0.1 and the
    // two with v = 0, one of which is the whole B = 0 group.
    EXPECT_EQ(plot.leftOut, 4u);
    EXPECT_EQ(plot.xTitle, "[A]");

    // The groups of the velocity plot, in its order, so that each keeps its colour.
    const struct {
        // Points are (1/A, 1/v) in row order: the row 0.5, 1, 2.0 becomes (2, 0.5), and 4, 4, 5.5
        // becomes (0.25, 1/5.5).
        const char* label;
        std::vector<std::pair<double, double>> points;
    } groups[] = {
        {"B = 1", {{2, 0.5}}},
        {"B = 0", {}},
        {"B = 4", {{4, 0.25}, {0.25, 1 / 5.5}}},
    };
    ASSERT_EQ(plot.measured.size(), std::size(groups));
    ASSERT_EQ(direct.measured.size(), std::size(groups));
    for (std::size_t g = 0; g < std::size(groups); ++g) {
        EXPECT_EQ(plot.measured[g].label, groups[g].label);
        EXPECT_EQ(direct.measured[g].label, groups[g].label);
        EXPECT_EQ(plot.measured[g].points, groups[g].points) << groups[g].label;
    }

    // The curves in 1/A from 1/4 to 1/0.25, evenly spaced; none where v is 0.
    ASSERT_EQ(plot.fitted.size(), 1u);
    ASSERT_EQ(plot.fitted[0].size(), 3u);
    EXPECT_TRUE(plot.fitted[0][1].points.empty());
    // Skips group 1, whose curve is empty and would fail the size check.
    for (const std::size_t g : {0u, 2u}) {
        const double b = g == 0 ? 1 : 4;
        const std::vector<std::pair<double, double>>& curve = plot.fitted[0][g].points;
        ASSERT_EQ(curve.size(), 3u);
        // The ends come from the largest and smallest positive A of the table, 4 and 0.25, and the
        // middle is (0.25 + 4) / 2 = 2.125. Group B = 1 gets the same range despite its single
        // point.
        const double inverses[] = {0.25, 2.125, 4};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(curve[i].first, inverses[i], 1e-12);
            // The curve is even in 1/A, so each position is turned back into a concentration
            // before the velocity is computed and inverted.
            EXPECT_NEAR(curve[i].second, 1 / v(1 / inverses[i], b), 1e-12) << i;
        }
    }
    // The residuals stay v - fitted against A, of every row.
    ASSERT_EQ(plot.residuals.size(), 1u);
    // Exact equality is meant: the reciprocal plot must carry the same residuals, including those
    // of the four rows it leaves out.
    EXPECT_EQ(plot.residuals[0].points, direct.residuals[0].points);
    EXPECT_EQ(plot.residuals[0].points.size(), data.rowCount());

    // No positive concentration at all: every row left out, no curve, no division by zero.
    const FitPlot none = reciprocalFitPlot(readRateData("A,B,v\n0,1,2\n0,2,3\n"), velocities, 0);
    EXPECT_EQ(none.leftOut, 2u);
    // Without a positive A there is no finite range of 1/A to draw over, so the series remain but
    // hold no points.
    for (const FitPlotSeries& curve : none.fitted[0])
        EXPECT_TRUE(curve.points.empty());
}

} // namespace
} // namespace lorimel
