#pragma once

#include "plot_series.h"

#include <string_view>
#include <utility>
#include <vector>

namespace lorimel {

// The texts that the viewer's fields and lorimel-view's options give a plot in, read into a
// PlotRequest's parts. Each raises PlotError saying what is wrong.

// "velocity" or "reciprocal".
PlotKind parsePlotKind(std::string_view text);
// "MIN:MAX", two numbers with 0 <= MIN < MAX (the double-reciprocal plot needs MIN > 0 further:
// plotData says so).
std::pair<double, double> parsePlotRange(std::string_view text);
// Numbers of at least 0, separated by commas (spaces allowed): "0.5, 1, 2".
std::vector<double> parsePlotNumbers(std::string_view text);
// "B=V1,V2,...": a species and its values.
std::pair<std::string, std::vector<double>> parsePlotFamily(std::string_view text);

} // namespace lorimel
