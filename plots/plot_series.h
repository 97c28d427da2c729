#pragma once

#include "plot_values.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorimel {

class VelocityFunction;

// The velocity against one concentration, or its double-reciprocal form (1/v against 1/[A]).
enum class PlotKind { Velocity, DoubleReciprocal };

// What to plot: `varied` runs over [from, to] while every other name keeps its value; with a
// family, one curve for each value of a second species.
struct PlotRequest {
    PlotKind kind = PlotKind::Velocity;
    std::string varied;
    double from = 0.1;
    double to = 10;
    int points = 50;
    // The double-reciprocal lines continued to the left of their first point, by this fraction
    // of the plotted width, so that where they would meet shows (0: not continued).
    double extendLeft = 0.5;
    std::string familySpecies; // empty: a single curve
    std::vector<double> familyValues;
    PlotValues values;
};

struct PlotSeries {
    std::string label;                             // "[B] = 2", or "v" for a single curve
    std::vector<std::pair<double, double>> points; // (x, y) as plotted
    // The straight continuation of a double-reciprocal line: from its first point, along the
    // slope between its first two, to the left. Not data: drawn dashed.
    std::vector<std::pair<double, double>> continuation;
};

struct PlotData {
    std::string xTitle; // "[A]" or "1/[A]"
    std::string yTitle; // "v" or "1/v"
    std::vector<PlotSeries> series;
};

// The curves of the plot. Points are evenly spaced along the plotted axis (in [A], or in 1/[A]
// for the double-reciprocal plot, so that its straight lines are evenly sampled). Raises
// PlotError for a name that the mechanism does not have, a value missing, a range that is not
// 0 <= from < to (0 < from for the double-reciprocal plot, since 1/[A] has no value at 0), a
// family of the varied species itself, a point where v has no value (no unique steady state)
// and a double-reciprocal point where v is 0.
PlotData plotData(const VelocityFunction& velocity, const PlotRequest& request);

// The title of a plot of the velocity of `selection` (as plottedVelocity reads it): "Formation
// of P: v against [A]" for a species, "Step 5:1,6:1: 1/v against 1/[A]" for steps.
std::string plotTitle(std::string_view selection, const PlotData& data);

} // namespace lorimel
