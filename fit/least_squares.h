#pragma once

// Weighted nonlinear least squares, and the Student t quantile its confidence intervals need:
// the one place that calls GSL.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lorimel {

// The residuals f_i(x) = model_i(x) - y_i of a least-squares problem and their Jacobian.
class LeastSquaresProblem {
public:
    virtual ~LeastSquaresProblem() = default;

    virtual std::size_t residualCount() const = 0;
    virtual std::size_t parameterCount() const = 0;
    // Fills f (residualCount values) at x; false where the model has no finite value there.
    virtual bool residuals(std::span<const double> x, std::span<double> f) const = 0;
    // Fills J (residualCount rows of parameterCount, row by row) with df_i/dx_j at x; false
    // where it has no finite value there.
    virtual bool jacobian(std::span<const double> x, std::span<double> J) const = 0;
};

// How a solution ended.
enum class LeastSquaresStop {
    Converged,       // the step or the gradient fell below its tolerance
    IterationLimit,  // the iterations ran out first
    NoProgress,      // no step reduced the sum of squares
    NotEvaluable,    // the model had no finite value at the start or along the way
    TooFewResiduals, // fewer residuals than parameters: GSL's solver does not start
};

// A minimum of sum w_i f_i(x)^2 found from a start.
struct LeastSquaresSolution {
    std::vector<double> x;
    LeastSquaresStop stop = LeastSquaresStop::NotEvaluable;
    std::size_t iterations = 0;
    double weightedRss = 0; // sum w_i f_i^2 at x
    // (J^T W J)^-1 at x, parameterCount rows of parameterCount, row by row: its
    // pseudo-inverse where it is singular. A parameter that some change leaving sqrt(W) J x
    // unchanged moves is false in `determined`, and its row here means nothing.
    std::vector<double> inverseInformation;
    std::vector<bool> determined;
    // The smallest singular value of sqrt(W) J over its largest: 0 for a singular information
    // matrix.
    double reciprocalCondition = 0;
};

// Minimises sum w_i f_i(x)^2 from `start` by GSL's trust-region Levenberg-Marquardt, with
// `weights` w_i (all positive; empty for all 1), for at most `maxIterations` steps.
LeastSquaresSolution solveLeastSquares(const LeastSquaresProblem& problem,
                                       std::span<const double> start,
                                       std::span<const double> weights,
                                       std::size_t maxIterations = 500);

// The quantile of the Student t distribution with `dof` degrees of freedom at `probability`.
double studentTQuantile(double probability, double dof);

// The stop's reason in words, as a warning gives it ("the iterations ran out").
std::string stopReason(LeastSquaresStop stop);

} // namespace lorimel
