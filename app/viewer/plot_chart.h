#pragma once

#include <QByteArray>

class QChart;
class QString;

namespace lorimel {

struct PlotData;

// The curves as a Qt Charts chart: one line per series, titled axes, the legend for a family.
// The n-th curve has the same colour in every plot, so that a family value keeps its colour
// from the velocity plot to the double-reciprocal one.
// The double-reciprocal plot's horizontal axis takes in 0, so that where its lines meet shows.
QChart* makePlotChart(const PlotData& data, const QString& title);

// The chart drawn at 800 x 560 as an SVG file (`svg`) or a PNG image, for the command line.
// Needs a QApplication (Qt Charts draws with widgets); the offscreen platform does.
QByteArray renderPlotPicture(const PlotData& data, const QString& title, bool svg);

} // namespace lorimel
