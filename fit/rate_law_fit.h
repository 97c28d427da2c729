#pragma once

// The weighted least-squares fit of a velocity's kinetic constants to initial rates, with the
// statistics that judge it.

#include "fit_model.h"
#include "rate_data.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lorimel {

// A fitted constant's estimate, its standard error and its 95% confidence interval.
struct ParameterEstimate {
    std::string name;
    double estimate = 0;
    std::optional<double> se; // none where the data do not determine it, or no dof are left
    std::optional<double> lower;
    std::optional<double> upper;
};

// The fit of one velocity to one table.
struct RateLawFit {
    bool converged = false;
    std::size_t starts = 0; // the starting points tried
    std::vector<ParameterEstimate> parameters;
    // The estimates' correlations, parameters.size() rows of parameters.size(), row by row;
    // none (NaN) for a parameter without a standard error.
    std::vector<double> correlation;
    double rss = 0; // the weighted residual sum of squares
    std::size_t observations = 0;
    std::ptrdiff_t dof = 0;     // observations less the constants adjusted
    double logLikelihood = 0;   // of normal errors of variance sd^2 * rss / n
    std::optional<double> aicc; // none where observations <= parameters + 2, or rss is 0
    double bic = 0;
    // What makes a number above doubtful: no convergence, a constant the data do not
    // determine, a near-singular information matrix, no degrees of freedom.
    std::vector<std::string> warnings;
};

// Fits `model` to `data`: v_i = model(constants, row i), weighted by 1/sd_i^2 where the table
// gives sd. The constants stay positive: the fit adjusts their logarithms, and the standard
// errors of the constants themselves follow by the delta method, se(K) = K * se(ln K), from
// s^2 (J^T W J)^-1 with s^2 = rss / dof. The interval is K -/+ t(0.975, dof) * se(K). The
// constants that model.adjusted() leaves out stay at their starting values; they and those of
// model.undetermined() have no standard error.
// From `start` (values of model.parameters(), all positive; std::invalid_argument for another
// count) where given; else from the values
// the data suggest, and, where that start does not converge, from others around it.
RateLawFit fitRateLaw(const FitModel& model, const RateData& data,
                      std::span<const double> start = {});

// The starting values the data suggest for `model`'s constants: each K of a species the median
// of its nonzero concentrations, Keq 1, and V1 (and V2 with it) the scale that fits the rates
// best at those.
std::vector<double> suggestedStart(const FitModel& model, const RateData& data);

} // namespace lorimel
