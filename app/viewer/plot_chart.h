#pragma once

#include <QByteArray>
#include <QSize>

#include <string>
#include <string_view>
#include <vector>

class QChart;
class QGraphicsScene;
class QChartView;
class QString;

namespace lorimel {

struct PlotData;

// The curves as a Qt Charts chart: one line per series, titled axes, the legend for a family.
// The n-th curve has the same colour in every plot, so that a family value keeps its colour
// from the velocity plot to the double-reciprocal one.
// The double-reciprocal plot's horizontal axis takes in 0, so that where its lines meet shows.
QChart* makePlotChart(const PlotData& data, const QString& title);

// Shows `chart` in `view` and deletes the chart it showed: a view owns its chart, but lets the
// one it replaces go without deleting it.
void replaceChart(QChartView& view, QChart* chart);

// The scene drawn over (0, 0) to `size` as an SVG file (`svg`, titled `title`) or a PNG image.
QByteArray renderScene(QGraphicsScene& scene, QSize size, const QString& title, bool svg);

// The chart drawn at 800 x 560 as an SVG file (`svg`) or a PNG image, for the command line.
// Needs a QApplication (Qt Charts draws with widgets); the offscreen platform does.
QByteArray renderPlotPicture(const PlotData& data, const QString& title, bool svg);

// The plotted selection for a title: steps FROM:TO followed by the forms they join, where
// `stateNames` names state s at s - 1 ("3:1 (EAB -> E)", "1:2,3:4 (E -> EA, F -> FB)"). A
// species, a numbered file's steps and a text that is not a list of steps stay as written.
std::string namedSteps(std::string_view selection, const std::vector<std::string>& stateNames);

} // namespace lorimel
