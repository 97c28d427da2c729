/*
 * Builds the point series of a fit's plot from the rate table: measured rates in groups, a fitted
 * curve per velocity and group, and the residuals. Both plot functions share one builder and
 * differ only in whether measured and fitted points are inverted. The rows are grouped first,
 * because each curve takes its fixed concentrations from its group's first row and its label from
 * the group's measured series. plottedColumn supplies the column index that the plot functions
 * take.
 */
#include "fit_curves.h"

#include <algorithm>
#include <cstdio>

namespace lorimel {

namespace {

// Six significant digits at most, so two groups whose concentrations differ only beyond that stay
// separate but carry the same label.
std::string valueText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The plot of fitPlot, as v against [A] or as 1/v against 1/[A].
FitPlot makeFitPlot(const RateData& data, std::span<const FittedVelocity> velocities,
                    std::size_t column, int points, bool reciprocal) {
    FitPlot plot;
    plot.xTitle = "[" + data.species[column] + "]";
    plot.reciprocal = reciprocal;
    const std::size_t width = data.species.size();

    // The groups: rows whose other concentrations are equal, by their first row.
    std::vector<std::size_t> firstRows;
    std::vector<std::size_t> groupOf(data.rowCount());
    // Concentrations are compared exactly, without a tolerance. With one species there is nothing
    // to compare, so all rows fall into one group with an empty label.
    auto sameOthers = [&](std::size_t a, std::size_t b) {
        for (std::size_t c = 0; c < width; ++c)
            if (c != column && data.row(a)[c] != data.row(b)[c])
                return false;
        return true;
    };
    for (std::size_t r = 0; r < data.rowCount(); ++r) {
        const auto found = std::find_if(firstRows.begin(), firstRows.end(),
                                        [&](std::size_t first) { return sameOthers(first, r); });
        // Where no group matches, the search ends at the end of the list, and that distance is the
        // index the new group gets from the push below.
        groupOf[r] = static_cast<std::size_t>(found - firstRows.begin());
        if (found == firstRows.end()) {
            firstRows.push_back(r);
            std::string label;
            for (std::size_t c = 0; c < width; ++c)
                if (c != column)
                    label += (label.empty() ? "" : ", ") + data.species[c] + " = " +
                             valueText(data.row(r)[c]);
            // Added in step with firstRows, so index g means the same group in both. A group keeps
            // its series even if the reciprocal plot leaves out all its rows.
            plot.measured.push_back({label, {}});
        }
        const double x = data.row(r)[column];
        const double v = data.rates[r];
        if (!reciprocal)
            plot.measured[groupOf[r]].points.emplace_back(x, v);
        else if (x > 0 && v > 0)
            plot.measured[groupOf[r]].points.emplace_back(1 / x, 1 / v);
        else
            ++plot.leftOut;
    }

    // The concentrations drawn: the largest, and the smallest positive one.
    double largest = 0;
    // Zero stands for no positive concentration found yet.
    double smallest = 0;
    for (std::size_t r = 0; r < data.rowCount(); ++r) {
        const double x = data.row(r)[column];
        largest = std::max(largest, x);
        if (x > 0 && (smallest == 0 || x < smallest))
            smallest = x;
    }
    // At least two points keep the divisor count - 1 above zero.
    const int count = std::max(points, 2);
    std::vector<double> row(width);
    for (const FittedVelocity& velocity : velocities) {
        std::vector<FitPlotSeries>& curves = plot.fitted.emplace_back();
        for (std::size_t g = 0; g < firstRows.size(); ++g) {
            const std::string& others = plot.measured[g].label;
            FitPlotSeries curve{others.empty() ? velocity.name : velocity.name + ", " + others, {}};
            // Only the varied column is overwritten from here on; the others hold the group's
            // concentrations.
            std::copy(data.row(firstRows[g]), data.row(firstRows[g]) + width, row.begin());
            if (!reciprocal) {
                for (int i = 0; i < count; ++i) {
                    // With a largest concentration of 10 and 5 points: 0, 2.5, 5, 7.5, 10.
                    row[column] = largest * i / (count - 1);
                    curve.points.emplace_back(
                        row[column], velocity.model->velocity(velocity.estimates, row.data()));
                }
            } else if (smallest > 0) {
                // Evenly spaced in 1/[A], so that a straight line has its points spread along it.
                for (int i = 0; i < count; ++i) {
                    // With concentrations from 1 to 10 and 4 points, 1/[A] runs 0.1, 0.4, 0.7, 1.
                    // A positive smallest implies a positive largest, so neither division is by
                    // zero; without one the curve stays empty.
                    const double inverse =
                        1 / largest + (1 / smallest - 1 / largest) * i / (count - 1);
                    row[column] = 1 / inverse;
                    const double v = velocity.model->velocity(velocity.estimates, row.data());
                    if (v > 0)
                        curve.points.emplace_back(inverse, 1 / v);
                }
            }
            curves.push_back(std::move(curve));
        }
        // Residuals are taken over every row and against [A] itself in both plots, including rows
        // the reciprocal plot leaves out.
        FitPlotSeries residuals{velocity.name, {}};
        for (std::size_t r = 0; r < data.rowCount(); ++r)
            residuals.points.emplace_back(
                data.row(r)[column],
                data.rates[r] - velocity.model->velocity(velocity.estimates, data.row(r)));
        plot.residuals.push_back(std::move(residuals));
    }
    return plot;
}

} // namespace

std::size_t plottedColumn(const RateData& data, const std::string& varied) {
    if (data.species.empty())
        throw FitError("the table has no species to plot the rates against");
    if (!varied.empty()) {
        const auto found = std::find(data.species.begin(), data.species.end(), varied);
        if (found == data.species.end())
            throw FitError("the table has no column " + varied + " to plot the rates against");
        return static_cast<std::size_t>(found - data.species.begin());
    }
    // A column varies once any row differs from the first. A table of fewer than two rows never
    // enters the inner loop and falls through to column 0.
    for (std::size_t c = 0; c < data.species.size(); ++c)
        for (std::size_t r = 1; r < data.rowCount(); ++r)
            if (data.row(r)[c] != data.row(0)[c])
                return c;
    return 0;
}

FitPlot fitPlot(const RateData& data, std::span<const FittedVelocity> velocities,
                std::size_t column, int points) {
    return makeFitPlot(data, velocities, column, points, false);
}

FitPlot reciprocalFitPlot(const RateData& data, std::span<const FittedVelocity> velocities,
                          std::size_t column, int points) {
    return makeFitPlot(data, velocities, column, points, true);
}

} // namespace lorimel
