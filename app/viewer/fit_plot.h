#pragma once

// lorimel-view --plot fit: the mechanisms' velocities fitted to a table of initial rates, drawn
// through the measured rates above their residuals, without a window.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QChart;

namespace lorimel {

struct FitPlot;

// What --plot fit reads from the command line.
struct FitPlotArguments {
    QString output;          // -o: .svg or .png
    QString data;            // --data: the table of initial rates, as lorimel-fit reads it
    QString step;            // --step; empty for each mechanism's first product
    QString varied;          // --vary; empty for the table's first species that varies
    bool reciprocal = false; // --plot fit-reciprocal: 1/v against 1/[X] above the residuals
    int points = 50;         // --points: per fitted curve
    QStringList mechanisms;  // the mechanism files, one or more
};

// Fits each mechanism as lorimel-fit does and writes the plot to arguments.output. Says what
// is wrong on stderr and returns the exit status: 2 for a usage error (OUT of another kind, a
// step that does not fit a mechanism, a species to vary that the table lacks), 1 for a file
// that cannot be read or is malformed, a velocity that cannot be fitted, or OUT that cannot be
// written; 0 once OUT is written.
int writeFitPlot(const FitPlotArguments& arguments);

// The chart's title: `title`, and where the plot leaves rows out, how many and why.
QString fitChartTitle(const FitPlot& plot, const QString& title);

// The measured rates with the fitted curves: points in one colour per group of the other
// concentrations, one line style per mechanism, the legend naming each group and mechanism.
// A reciprocal plot draws 1/v against 1/[X], and its title says how many rows it leaves out.
QChart* makeFitVelocityChart(const FitPlot& plot, const QString& title);
// The residuals v - fitted against the varied species, one colour per mechanism, about zero.
QChart* makeFitResidualChart(const FitPlot& plot);

// The plot as a picture 800 wide: the measured rates (points, one colour per group of the
// other concentrations; v or 1/v as the plot is) with the fitted curves (one line style per
// mechanism) above, and the residuals against the same species below. An SVG file (`svg`) or
// a PNG image; needs a QApplication, as Qt Charts does.
QByteArray renderFitPicture(const FitPlot& plot, const QString& title, bool svg);

} // namespace lorimel
