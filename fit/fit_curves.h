#pragma once

// The numbers of a fit's plot: the measured rates against one species, the fitted velocities
// through them, and the residuals.

#include "fit_model.h"
#include "rate_data.h"

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lorimel {

// A mechanism's fitted velocity, as the plot draws it.
struct FittedVelocity {
    std::string name; // the legend's ("ordered_bi_bi.txt")
    const FitModel* model = nullptr;
    std::vector<double> estimates; // by model->parameters()
};

// Points (x, y) under a label.
struct FitPlotSeries {
    std::string label;
    std::vector<std::pair<double, double>> points;
};

struct FitPlot {
    std::string xTitle; // "[A]": the varied species, that of the residuals too
    // Whether measured and fitted are 1/v against 1/[A] (the double-reciprocal plot) rather
    // than v against [A].
    bool reciprocal = false;
    // The rows that the double-reciprocal plot cannot show (v <= 0 or [A] = 0), left out of
    // measured; 0 in the velocity plot.
    std::size_t leftOut = 0;
    // The rows grouped by the values of the other species, in order of first appearance: one
    // series of measured rates per group, labelled with those values ("B = 0.5"; empty where
    // the table has no other species).
    std::vector<FitPlotSeries> measured;
    // By velocity, by group: the fitted velocity from 0 to the largest concentration of the
    // varied species, at the group's other concentrations, labelled "NAME" or "NAME, B = 0.5".
    // Double reciprocal: 1/v at 1/[A] evenly spaced from 1/largest to 1/smallest positive
    // concentration, less the points where the fitted v is not positive.
    std::vector<std::vector<FitPlotSeries>> fitted;
    // By velocity: the residuals v - fitted of every row, labelled with the velocity's name.
    std::vector<FitPlotSeries> residuals;
};

// The index of the species the plot varies: `varied` where given, else the table's first
// species of more than one value (else its first). Raises FitError where `varied` is no
// column of the table, or the table has no species.
std::size_t plottedColumn(const RateData& data, const std::string& varied);

// The plot of `velocities` fitted to `data` against the concentration of column `column`,
// each fitted curve of `points` points (at least 2).
FitPlot fitPlot(const RateData& data, std::span<const FittedVelocity> velocities,
                std::size_t column, int points = 50);

// The same fits as a double-reciprocal plot: the measured 1/v against 1/[A], rows of v <= 0
// or [A] = 0 left out and counted; the groups, their order and the residuals as fitPlot's.
FitPlot reciprocalFitPlot(const RateData& data, std::span<const FittedVelocity> velocities,
                          std::size_t column, int points = 50);

} // namespace lorimel
