/*
 * Samples a velocity function along one concentration and returns the curves with their axis
 * titles. plotData first checks the whole request, then lays the given values out in two vectors,
 * constants and concentrations, in the order in which the velocity function names them. These
 * vectors are shared by all curves: between evaluations only the places of the varied species and
 * of the family's species change. plotTitle afterwards builds its text from the axis titles of the
 * finished data.
 */
#include "plot_series.h"

#include "velocity_function.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace lorimel {

namespace {

// Six significant digits, for labels and messages only: 0.1 gives "0.1" and 1234567 gives
// "1.23457e+06".
std::string number(double value) {
    std::ostringstream text;
    text.precision(6);
    text << value;
    return text.str();
}

// Gives names.size() for a name that is not in the list. Compare with that size before using the
// result as an index.
std::size_t positionOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

} // namespace

PlotData plotData(const VelocityFunction& velocity, const PlotRequest& request) {
    const std::vector<std::string>& constants = velocity.constantNames();
    const std::vector<std::string>& species = velocity.speciesNames();
    auto isSpecies = [&](const std::string& name) {
        return positionOf(species, name) < species.size();
    };
    if (species.empty())
        throw PlotError("the mechanism carries no concentrations: write its rate fields as "
                        "k1*A, the rate constant times the species it binds");
    if (!isSpecies(request.varied))
        throw PlotError("\"" + request.varied + "\" is not a species of the mechanism");
    const bool family = !request.familySpecies.empty();
    if (family && !isSpecies(request.familySpecies))
        throw PlotError("\"" + request.familySpecies + "\" is not a species of the mechanism");
    if (family && request.familySpecies == request.varied)
        throw PlotError("the family's species is the varied one, " + request.varied);
    if (family && request.familyValues.empty())
        throw PlotError("the family of " + request.familySpecies + " has no values");
    // Written as a negated condition so that a NaN bound fails as well, since a comparison with
    // NaN is false. `from` needs no isfinite of its own: it lies between 0 and a finite `to`.
    if (!(request.from >= 0 && request.from < request.to && std::isfinite(request.to)))
        throw PlotError("the range of " + request.varied + " is not 0 <= from < to");
    if (request.kind == PlotKind::DoubleReciprocal && !(request.from > 0))
        throw PlotError("the double-reciprocal plot needs a range from above 0: 1/[" +
                        request.varied + "] has no value at [" + request.varied + "] = 0");
    if (!(request.extendLeft >= 0 && request.extendLeft <= 100))
        throw PlotError("the continuation of the lines is 0 to 100 times the plotted width");
    // Two points are the least that work: the spacing divides by points - 1, and the continuation
    // reads points[0] and points[1].
    if (request.points < 2 || request.points > 10000)
        throw PlotError("a curve has 2 to 10000 points");

    // A misspelt name is reported here instead of being passed over. A value for the varied
    // species or the family's species is accepted but has no effect, as the loops below set those
    // two places.
    for (const auto& [name, value] : request.values)
        if (positionOf(constants, name) == constants.size() && !isSpecies(name))
            throw PlotError("\"" + name + "\" is neither a " +
                            std::string(velocity.constantKind()) +
                            " nor a species of the mechanism");
    std::vector<double> k(constants.size());
    std::vector<double> c(species.size());
    std::string missing;
    // Collects the names without a value instead of throwing at the first, so that one message
    // lists them all.
    auto take = [&](const std::string& name, double& value) {
        const auto given = request.values.find(name);
        if (given == request.values.end())
            missing += (missing.empty() ? "" : ", ") + name;
        else
            value = given->second;
    };
    for (std::size_t i = 0; i < constants.size(); ++i)
        take(constants[i], k[i]);
    for (std::size_t j = 0; j < species.size(); ++j)
        if (species[j] != request.varied && species[j] != request.familySpecies)
            take(species[j], c[j]);
    if (!missing.empty())
        throw PlotError("no value for " + missing);

    const bool reciprocal = request.kind == PlotKind::DoubleReciprocal;
    PlotData data;
    data.xTitle = reciprocal ? "1/[" + request.varied + "]" : "[" + request.varied + "]";
    data.yTitle = reciprocal ? "1/v" : "v";
    const std::size_t varied = positionOf(species, request.varied);
    // Without a family the loop still has to run once; the 0.0 only makes that pass happen and is
    // not written to c.
    const std::vector<double> familyValues =
        family ? request.familyValues : std::vector<double>{0.0};
    for (double familyValue : familyValues) {
        PlotSeries series;
        series.label = family ? "[" + request.familySpecies + "] = " + number(familyValue) : "v";
        if (family)
            c[positionOf(species, request.familySpecies)] = familyValue;
        // Taking reciprocals swaps the ends: [A] from 0.5 to 4 becomes 1/[A] from 0.25 to 2. The
        // checks above keep both divisors above 0.
        const double low = reciprocal ? 1 / request.to : request.from;
        const double high = reciprocal ? 1 / request.from : request.to;
        for (int i = 0; i < request.points; ++i) {
            // Three points over 0.25 to 2 give x = 0.25, 1.125 and 2, that is [A] = 4, about 0.889
            // and 0.5.
            const double x = low + (high - low) * i / (request.points - 1);
            c[varied] = reciprocal ? 1 / x : x;
            const double v = velocity.velocity(k, c);
            // A v of 0 is a valid point of the velocity plot and fails only where 1/v is drawn.
            // One bad point abandons the whole plot; no partial data is returned.
            if (!std::isfinite(v) || (reciprocal && v == 0))
                throw PlotError("v is " + number(v) + " at [" + request.varied +
                                "] = " + number(c[varied]) + (family ? ", " + series.label : "") +
                                (std::isfinite(v) ? ": the double-reciprocal plot cannot show it"
                                                  : ": the mechanism has no steady state there"));
            series.points.emplace_back(x, reciprocal ? 1 / v : v);
        }
        if (reciprocal && request.extendLeft > 0) {
            const auto& [x0, y0] = series.points[0];
            const auto& [x1, y1] = series.points[1];
            // For a range of 0.1 to 10 and extendLeft 0.5, the width is 9.9 and left is 0.1 - 4.95
            // = -4.85, beyond 1/[A] = 0. The left end is stored first, so the segment finishes on
            // the first plotted point.
            const double left = x0 - request.extendLeft * (high - low);
            series.continuation = {{left, y0 + (y1 - y0) / (x1 - x0) * (left - x0)}, {x0, y0}};
        }
        data.series.push_back(std::move(series));
    }
    return data;
}

std::string plotTitle(std::string_view selection, const PlotData& data) {
    // The colon of "FROM:TO" is what tells steps from a species name.
    const bool steps = selection.find(':') != std::string_view::npos;
    return (steps ? "Step " : "Formation of ") + std::string(selection) + ": " + data.yTitle +
           " against " + data.xTitle;
}

} // namespace lorimel
