/*
 * Fits kinetic constants to rates by weighted least squares in their logarithms, and derives
 * standard errors, correlations and information criteria from the solution. fitRateLaw tries
 * several starting points in turn, each through a VelocityResiduals that turns the solver's
 * logarithms back into constants, and keeps the best solution. The solver knows only the adjusted
 * constants, so its matrix is read through a map from the model's numbering to its own. Doubts
 * about the result become warnings in the fit rather than exceptions.
 */
#include "rate_law_fit.h"

#include "least_squares.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace lorimel {

namespace {

// The residuals model - v in the logarithms of the adjusted constants, the others held.
class VelocityResiduals : public LeastSquaresProblem {
public:
    // `held` has a value for every constant, and those not adjusted keep it throughout. adjusted_
    // leads from the solver's parameter to the model's constant: with the first and third of three
    // adjusted it is {0, 2}.
    VelocityResiduals(const FitModel& model, const RateData& data, std::vector<double> held)
        : model_(model), data_(data), values_(std::move(held)) {
        for (std::size_t j = 0; j < model.adjusted().size(); ++j)
            if (model.adjusted()[j])
                adjusted_.push_back(j);
    }

    std::size_t residualCount() const override { return data_.rowCount(); }
    std::size_t parameterCount() const override { return adjusted_.size(); }

    // No residuals where a constant is 0 or infinite (its logarithm not finite, or beyond the
    // range of a double), where the velocity would stand still in it.
    bool residuals(std::span<const double> x, std::span<double> f) const override {
        if (!setValues(x))
            return false;
        for (std::size_t i = 0; i < f.size(); ++i)
            f[i] = model_.velocity(values_, data_.row(i)) - data_.rates[i];
        return std::all_of(f.begin(), f.end(), [](double r) { return std::isfinite(r); });
    }

    // Central differences in the logarithms: a step of 1e-6 changes a constant by one part in
    // a million, so that both the truncation and the rounding stay near 1e-10 of the slope.
    bool jacobian(std::span<const double> x, std::span<double> J) const override {
        constexpr double step = 1e-6;
        const std::size_t p = x.size();
        if (!setValues(x))
            return false;
        // The measured rates do not depend on the constants, so the slope of the velocity is that
        // of the residual. It is taken in ln K, which makes it K * dv/dK. J has one row per rate:
        // with p = 3, rate 2 and parameter 1 meet at J[7].
        for (std::size_t k = 0; k < p; ++k) {
            double& value = values_[adjusted_[k]];
            const double centre = value;
            for (std::size_t i = 0; i < data_.rowCount(); ++i) {
                value = std::exp(x[k] + step);
                const double up = model_.velocity(values_, data_.row(i));
                value = std::exp(x[k] - step);
                const double down = model_.velocity(values_, data_.row(i));
                J[i * p + k] = (up - down) / (2 * step);
            }
            // Without this the next columns would be differenced with this constant still at its
            // lowered value.
            value = centre;
        }
        return std::all_of(J.begin(), J.end(), [](double d) { return std::isfinite(d); });
    }

    // The logarithms of the adjusted constants among `values`.
    std::vector<double> logarithms(const std::vector<double>& values) const {
        // A value of 0 becomes minus infinity here, which setValues turns back into 0 and refuses.
        std::vector<double> logs;
        for (const std::size_t j : adjusted_)
            logs.push_back(std::log(values[j]));
        return logs;
    }
    // Every constant's value at x.
    const std::vector<double>& values(std::span<const double> x) const {
        // The reference is to the working values, which the next evaluation overwrites, so a
        // caller that keeps them must copy.
        setValues(x);
        return values_;
    }
    const std::vector<std::size_t>& adjusted() const { return adjusted_; }

private:
    // Whether every constant is positive and finite.
    bool setValues(std::span<const double> x) const {
        bool positive = true;
        for (std::size_t k = 0; k < adjusted_.size(); ++k) {
            // exp gives 0 below about -745 and infinity above about 709, so even a finite x can
            // fail the test. The loop goes on after a failure, so that values_ belongs wholly to
            // this x.
            values_[adjusted_[k]] = std::exp(x[k]);
            positive =
                positive && values_[adjusted_[k]] > 0 && std::isfinite(values_[adjusted_[k]]);
        }
        return positive;
    }

    // Both are references, so the model and the table must outlive the problem.
    const FitModel& model_;
    const RateData& data_;
    std::vector<std::size_t> adjusted_;
    // Mutable because the const evaluations write their constants here; for that reason one
    // problem cannot be evaluated from two threads at once.
    mutable std::vector<double> values_;
};

// Without an sd column the result is empty, which scaleVelocities reads as a weight of 1 for each
// rate. An sd of 0.5 gives a weight of 4.
std::vector<double> weightsOf(const RateData& data) {
    std::vector<double> weights;
    for (const double sd : data.sd)
        weights.push_back(1 / (sd * sd));
    return weights;
}

bool isVelocity(KineticConstantKind kind) {
    return kind == KineticConstantKind::V1 || kind == KineticConstantKind::V2;
}

// Sets the maximum velocities of `values` to the scale that fits the rates best, by weighted
// linear least squares: v is proportional to V1 and V2 together.
void scaleVelocities(const FitModel& model, const RateData& data, std::span<const double> weights,
                     std::vector<double>& values) {
    // With the velocities at 1 the model yields the shape g of the curve, and the velocity at a
    // common scale s is s * g.
    for (std::size_t j = 0; j < values.size(); ++j)
        if (isVelocity(model.parameters()[j].kind))
            values[j] = 1;
    double top = 0;
    double bottom = 0;
    for (std::size_t i = 0; i < data.rowCount(); ++i) {
        const double g = model.velocity(values, data.row(i));
        const double w = weights.empty() ? 1.0 : weights[i];
        if (!std::isfinite(g))
            continue;
        top += w * g * data.rates[i];
        bottom += w * g * g;
    }
    // This minimises the sum of w * (s * g - v)^2 over s. For g of 0.5 and 0.8 and rates of 5 and
    // 8, unweighted, it is 8.9 / 0.89 = 10.
    double scale = bottom > 0 ? top / bottom : 0;
    // The fit takes logarithms, so the scale has to be positive and finite. Rates that are mostly
    // negative, or a shape that is 0 at every row, fall back to the largest absolute rate, and
    // rates that are all 0 to a scale of 1.
    if (!(scale > 0) || !std::isfinite(scale)) {
        scale = 0;
        for (const double v : data.rates)
            scale = std::max(scale, std::abs(v));
        if (!(scale > 0))
            scale = 1;
    }
    for (std::size_t j = 0; j < values.size(); ++j)
        if (isVelocity(model.parameters()[j].kind))
            values[j] = scale;
}

// Five decimals, because the correlations reported lie above 0.9999: 0.99995 would read as 1 with
// three digits.
std::string correlationText(double r) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", r);
    return text;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

} // namespace

std::vector<double> suggestedStart(const FitModel& model, const RateData& data) {
    std::vector<double> values;
    for (const FittedConstant& constant : model.parameters()) {
        double value = 1;
        const auto column = std::find(data.species.begin(), data.species.end(), constant.species);
        if (!constant.species.empty() && column != data.species.end()) {
            const auto c = static_cast<std::size_t>(column - data.species.begin());
            // Zeros are left out because a median of 0 has no finite logarithm to start from. A
            // species that is 0 in each row leaves its constant at 1.
            std::vector<double> nonzero;
            for (std::size_t i = 0; i < data.rowCount(); ++i)
                if (data.row(i)[c] > 0)
                    nonzero.push_back(data.row(i)[c]);
            if (!nonzero.empty()) {
                // Only the middle element needs its sorted place. For an even count it is the
                // upper of the two: 1, 2, 4 and 8 give 4.
                std::nth_element(nonzero.begin(),
                                 nonzero.begin() + std::ptrdiff_t(nonzero.size() / 2),
                                 nonzero.end());
                value = nonzero[nonzero.size() / 2];
            }
        }
        values.push_back(value);
    }
    // Comes last, because the best scale depends on the other constants, which have to be set by
    // then.
    scaleVelocities(model, data, weightsOf(data), values);
    return values;
}

RateLawFit fitRateLaw(const FitModel& model, const RateData& data, std::span<const double> start) {
    const std::vector<double> weights = weightsOf(data);
    const std::size_t p = model.parameters().size();
    const std::size_t n = data.rowCount();
    if (!start.empty() && start.size() != p)
        throw std::invalid_argument("a start of " + std::to_string(start.size()) + " values for " +
                                    std::to_string(p) + " constants");

    // The starts: the one given or suggested, then, where it does not converge, the same with
    // every constant but the velocities a power of ten larger or smaller.
    std::vector<std::vector<double>> starts;
    const std::vector<double> first = start.empty()
                                          ? suggestedStart(model, data)
                                          : std::vector<double>(start.begin(), start.end());
    starts.push_back(first);
    // The nearest factors come first, which makes seven starts at most. A K of 2 is tried as 0.2,
    // 20, 0.02, 200, 0.002 and 2000 after its own value.
    for (const double factor : {0.1, 10.0, 0.01, 100.0, 0.001, 1000.0}) {
        std::vector<double> other = first;
        for (std::size_t j = 0; j < p; ++j)
            if (!isVelocity(model.parameters()[j].kind))
                other[j] *= factor;
        // The changed constants alter the curve's shape, so the old velocities would no longer be
        // at the scale of the rates.
        scaleVelocities(model, data, weights, other);
        starts.push_back(std::move(other));
    }

    RateLawFit fit;
    fit.observations = n;
    LeastSquaresSolution best;
    std::vector<double> bestValues;
    for (const std::vector<double>& values : starts) {
        const VelocityResiduals problem(model, data, values);
        ++fit.starts;
        LeastSquaresSolution solution =
            solveLeastSquares(problem, problem.logarithms(values), weights);
        // The first solution is taken whatever its outcome, so bestValues is filled for the
        // estimates below. After that an evaluable point replaces one that is not, and otherwise
        // the smaller residual sum wins.
        const bool better =
            bestValues.empty() || (solution.stop != LeastSquaresStop::NotEvaluable &&
                                   (best.stop == LeastSquaresStop::NotEvaluable ||
                                    solution.weightedRss < best.weightedRss));
        // A converged solution wins even over a smaller sum: one that converged at 2.1 replaces
        // one that stopped short at 2.0.
        if (solution.stop == LeastSquaresStop::Converged || better) {
            // Reads solution.x, so it has to come before the solution is moved from.
            bestValues = problem.values(solution.x);
            best = std::move(solution);
        }
        // The counts of rates and constants are the same from each start, so after TooFewResiduals
        // no other start is tried.
        if (best.stop == LeastSquaresStop::Converged ||
            best.stop == LeastSquaresStop::TooFewResiduals)
            break;
    }
    fit.converged = best.stop == LeastSquaresStop::Converged;
    if (!fit.converged)
        fit.warnings.push_back(
            (fit.starts == 1 ? std::string("the fit did not converge from its starting point (")
                             : "the fit did not converge from any of " +
                                   std::to_string(fit.starts) + " starting points (") +
            stopReason(best.stop) + "): the numbers are those of the best point it reached");
    for (const std::string& name : model.undetermined())
        fit.warnings.push_back(name + " is not determined by these data: the velocity at their "
                                      "concentrations fixes it only together with other "
                                      "constants, and its estimate is one of many");

    // The adjusted constants' place among them, by constant.
    std::vector<std::size_t> place(p, p);
    // The reverse of VelocityResiduals' adjusted_: with the first and third of three constants
    // adjusted the places are 0, 3 and 1. The value p marks a constant with no row in the solver's
    // matrix.
    std::size_t adjustedCount = 0;
    for (std::size_t j = 0; j < p; ++j)
        if (model.adjusted()[j])
            place[j] = adjustedCount++;
    const std::size_t q = adjustedCount;
    fit.rss = best.weightedRss;
    // Signed, because there can be fewer rates than constants: 3 rates and 5 constants leave -2,
    // which an unsigned difference would wrap to a huge count.
    fit.dof = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(q);
    const bool hasInformation = best.inverseInformation.size() == q * q;
    const double s2 = fit.dof > 0 ? fit.rss / static_cast<double>(fit.dof) : 0;
    // The 0.975 quantile leaves 2.5% in each tail, hence a 95% interval. At 10 degrees of freedom
    // t is about 2.228, so an estimate of 5 with a standard error of 1 spans 2.77 to 7.23.
    const double t = fit.dof > 0 ? studentTQuantile(0.975, static_cast<double>(fit.dof)) : 0;
    if (fit.dof <= 0)
        fit.warnings.push_back("the fit has as many constants as rates or more (" +
                               std::to_string(q) + " for " + std::to_string(n) +
                               "): no degrees of freedom are left for the standard errors");
    // Takes the model's numbering; both constants have to be adjusted ones, since the others have
    // no place in the matrix.
    auto information = [&](std::size_t j, std::size_t k) {
        return best.inverseInformation[place[j] * q + place[k]];
    };
    std::vector<bool> hasSe(p, false);
    bool singular = false;
    for (std::size_t j = 0; j < p; ++j) {
        const std::string& name = model.parameters()[j].name;
        ParameterEstimate estimate{name, bestValues[j], {}, {}, {}};
        const bool structural = std::find(model.undetermined().begin(), model.undetermined().end(),
                                          name) != model.undetermined().end();
        // The order of the tests matters: a constant that is not adjusted has no entry in
        // best.determined, so model.undetermined() has to name it for the lookup to be skipped.
        const bool determined = !structural && hasInformation && best.determined[place[j]];
        // The constants in model.undetermined() already have their warning from above, so only
        // those the solver itself could not determine are reported here.
        if (!structural && !determined) {
            singular = true;
            fit.warnings.push_back("the information matrix is singular: " + name +
                                   " is not determined by these data");
        }
        // The matrix is in the logarithms, so its root is the relative error, and the estimate
        // scales it back. With s2 = 0.04 and an entry of 0.25, ln K has an error of 0.1, and a K
        // of 5 one of 0.5.
        const double se = determined ? estimate.estimate * std::sqrt(s2 * information(j, j)) : 0;
        if (determined && fit.dof > 0 && !std::isfinite(se))
            fit.warnings.push_back("the standard error of " + name +
                                   " is beyond the range of a double");
        if (determined && fit.dof > 0 && std::isfinite(se)) {
            estimate.se = se;
            estimate.lower = estimate.estimate - t * se;
            estimate.upper = estimate.estimate + t * se;
            hasSe[j] = true;
        }
        fit.parameters.push_back(std::move(estimate));
    }
    // The information matrix of constants of very different sizes is ill-conditioned by their
    // scale alone; in their logarithms only a combination the data barely fix makes it so.
    constexpr double nearSingular = 1e-7;
    // Left out when a constant was already reported as singular, which says the same more
    // precisely.
    if (hasInformation && q > 0 && !singular && best.reciprocalCondition < nearSingular)
        fit.warnings.push_back("the information matrix is near-singular (the Jacobian's "
                               "reciprocal condition number is " +
                               number(best.reciprocalCondition) +
                               "): the data barely determine some combination of the constants");

    fit.correlation.assign(p * p, std::nan(""));
    // s2 would cancel between numerator and denominator, and so would the positive factors K that
    // lead from logarithms to constants, so these are the correlations of the constants themselves
    // too.
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t k = 0; k < p; ++k)
            if (hasSe[j] && hasSe[k])
                fit.correlation[j * p + k] =
                    j == k ? 1.0
                           : information(j, k) / std::sqrt(information(j, j) * information(k, k));

    // Estimates the data fix only in a combination, though the matrix is not singular to the
    // double's precision: nearly collinear columns, or an interval that takes in zero.
    constexpr double collinear = 0.9999;
    // A pair without standard errors holds NaN, for which the comparison is false, so it gets no
    // warning. Starting k after j reports each pair once.
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t k = j + 1; k < p; ++k)
            if (std::abs(fit.correlation[j * p + k]) > collinear)
                fit.warnings.push_back(
                    "the information matrix is near-singular: " + fit.parameters[j].name + " and " +
                    fit.parameters[k].name + " are correlated at " +
                    correlationText(fit.correlation[j * p + k]) +
                    ", so that the data fix mainly a combination of them");
    // The interval is symmetric in K and not in ln K, so it can pass zero though the estimate is
    // positive: 2 with a standard error of 1 at t = 2.228 reaches down to -0.228.
    for (const ParameterEstimate& estimate : fit.parameters)
        if (estimate.lower && *estimate.lower <= 0)
            fit.warnings.push_back("the 95% interval of " + estimate.name +
                                   " reaches down to zero or below: the data barely determine it");

    // R's logLik of a weighted nls: the errors normal, of variance rss / (n w_i).
    const auto count = static_cast<double>(n);
    // Stays 0 without weights, the same as for weights of 1.
    double logWeights = 0;
    for (const double w : weights)
        logWeights += std::log(w);
    // The variance here is rss / n and not the s2 = rss / dof of the standard errors. For 10
    // unweighted rates and an rss of 10 the two logarithms cancel, which leaves -5 * (ln(2 pi) +
    // 1), about -14.19.
    fit.logLikelihood = -count / 2 *
                        (std::log(2 * std::numbers::pi) + 1 - std::log(count) - logWeights / count +
                         std::log(fit.rss));
    const auto k = static_cast<double>(q + 1); // the adjusted constants and the variance
    // AICc adds a correction for small samples: with 3 adjusted constants k is 4, and 8 rates add
    // 2 * 4 * 5 / 3, about 13.3. The divisor is positive only from 6 rates on, that is for more
    // than q + 2.
    const double aic = -2 * fit.logLikelihood + 2 * k;
    fit.bic = -2 * fit.logLikelihood + k * std::log(count);
    // The sum is tested before the count, since with an rss of 0 or beyond range aic is not finite
    // and aicc has to stay empty.
    if (!std::isfinite(fit.rss))
        fit.warnings.push_back("the residual sum of squares is beyond the range of a double: "
                               "no AICc or BIC");
    else if (!(fit.rss > 0))
        fit.warnings.push_back("the velocity goes through every rate exactly (rss 0): the "
                               "likelihood, AICc and BIC are infinite");
    else if (count - k - 1 > 0)
        fit.aicc = aic + 2 * k * (k + 1) / (count - k - 1);
    else
        fit.warnings.push_back("too few rates for AICc (it needs more than " +
                               std::to_string(q + 2) + ")");
    return fit;
}

} // namespace lorimel
