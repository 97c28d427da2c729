#include "least_squares.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace lorimel {

namespace {

// A residual that no step accepts, for a trial point where the model has no finite value: the
// trust region shrinks instead of the solver stopping there.
constexpr double unacceptableResidual = 1e100;

struct VectorDeleter {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixDeleter {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct WorkspaceDeleter {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
using Vector = std::unique_ptr<gsl_vector, VectorDeleter>;
using Matrix = std::unique_ptr<gsl_matrix, MatrixDeleter>;

std::span<const double> view(const gsl_vector* v) {
    return {v->data, v->size};
}

int evaluateResiduals(const gsl_vector* x, void* data, gsl_vector* f) {
    const auto& problem = *static_cast<const LeastSquaresProblem*>(data);
    // GSL's vectors made by gsl_vector_alloc are contiguous (stride 1).
    if (!problem.residuals(view(x), {f->data, f->size}) ||
        !std::all_of(f->data, f->data + f->size, [](double r) { return std::isfinite(r); }))
        gsl_vector_set_all(f, unacceptableResidual);
    return GSL_SUCCESS;
}

int evaluateJacobian(const gsl_vector* x, void* data, gsl_matrix* J) {
    const auto& problem = *static_cast<const LeastSquaresProblem*>(data);
    const std::size_t size = J->size1 * J->size2;
    if (!problem.jacobian(view(x), {J->data, size}) ||
        !std::all_of(J->data, J->data + size, [](double d) { return std::isfinite(d); }))
        gsl_matrix_set_zero(J);
    return GSL_SUCCESS;
}

// (J^T W J)^-1, which parameters it determines, and J's reciprocal condition number, at x.
void fillInformation(const LeastSquaresProblem& problem, std::span<const double> weights,
                     LeastSquaresSolution& solution) {
    const std::size_t n = problem.residualCount();
    const std::size_t p = problem.parameterCount();
    solution.inverseInformation.assign(p * p, 0.0);
    solution.determined.assign(p, false);
    solution.reciprocalCondition = 0;
    Matrix J(gsl_matrix_alloc(n, p));
    if (!problem.jacobian(solution.x, {J->data, n * p}))
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const double scale = weights.empty() ? 1.0 : std::sqrt(weights[i]);
        for (std::size_t j = 0; j < p; ++j)
            gsl_matrix_set(J.get(), i, j, gsl_matrix_get(J.get(), i, j) * scale);
    }
    if (!std::all_of(J->data, J->data + n * p, [](double d) { return std::isfinite(d); }))
        return;

    // The singular value decomposition J = U S V^T (J padded with zero rows to be square
    // where it has fewer rows than columns, which leaves J^T J as it is).
    const std::size_t rows = std::max(n, p);
    Matrix A(gsl_matrix_calloc(rows, p));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < p; ++j)
            gsl_matrix_set(A.get(), i, j, gsl_matrix_get(J.get(), i, j));
    Matrix V(gsl_matrix_alloc(p, p));
    Vector singular(gsl_vector_alloc(p));
    Vector work(gsl_vector_alloc(p));
    if (gsl_linalg_SV_decomp(A.get(), V.get(), singular.get(), work.get()) != GSL_SUCCESS)
        return;
    const double largest = gsl_vector_max(singular.get());
    if (!(largest > 0))
        return;
    solution.reciprocalCondition = gsl_vector_min(singular.get()) / largest;

    // Singular values within this fraction of the largest count as zero: the Jacobian of
    // central differences is good to about 1e-10 of its slopes. A parameter is determined
    // where no direction of those zero values moves it. The inverse of J^T J is then the
    // pseudo-inverse, V S^-2 V^T over the other values: the variances of what the data
    // determine.
    constexpr double zeroSingular = 1e-8;
    constexpr double noPart = 1e-6;
    std::vector<bool> zero(p);
    for (std::size_t k = 0; k < p; ++k)
        zero[k] = gsl_vector_get(singular.get(), k) <= zeroSingular * largest;
    for (std::size_t j = 0; j < p; ++j) {
        solution.determined[j] = true;
        for (std::size_t k = 0; k < p; ++k)
            if (zero[k] && std::abs(gsl_matrix_get(V.get(), j, k)) > noPart)
                solution.determined[j] = false;
    }
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t l = 0; l < p; ++l) {
            double sum = 0;
            for (std::size_t k = 0; k < p; ++k)
                if (!zero[k]) {
                    const double s = gsl_vector_get(singular.get(), k);
                    sum += gsl_matrix_get(V.get(), j, k) * gsl_matrix_get(V.get(), l, k) / (s * s);
                }
            solution.inverseInformation[j * p + l] = sum;
        }
}

// GSL's test of the gradient g = J^T W f: max_j |g_j| max(|x_j|, 1) <= tolerance *
// max(f^T W f / 2, 1).
bool gradientVanishes(const LeastSquaresProblem& problem, std::span<const double> weights,
                      const LeastSquaresSolution& solution, std::span<const double> f) {
    constexpr double tolerance = 1e-10;
    const std::size_t n = problem.residualCount();
    const std::size_t p = problem.parameterCount();
    std::vector<double> J(n * p);
    if (!problem.jacobian(solution.x, J))
        return false;
    double largest = 0;
    for (std::size_t j = 0; j < p; ++j) {
        double g = 0;
        for (std::size_t i = 0; i < n; ++i)
            g += J[i * p + j] * (weights.empty() ? 1.0 : weights[i]) * f[i];
        largest = std::max(largest, std::abs(g) * std::max(std::abs(solution.x[j]), 1.0));
    }
    return std::isfinite(largest) && largest <= tolerance * std::max(solution.weightedRss / 2, 1.0);
}

} // namespace

LeastSquaresSolution solveLeastSquares(const LeastSquaresProblem& problem,
                                       std::span<const double> start,
                                       std::span<const double> weights, std::size_t maxIterations) {
    // GSL's default handler aborts the program on an error: every status is read here instead.
    gsl_set_error_handler_off();
    const std::size_t n = problem.residualCount();
    const std::size_t p = problem.parameterCount();
    LeastSquaresSolution solution;
    solution.x.assign(start.begin(), start.end());

    std::vector<double> f(n);
    if (!problem.residuals(start, f) ||
        !std::all_of(f.begin(), f.end(), [](double r) { return std::isfinite(r); }))
        return solution;

    if (p == 0) { // nothing to adjust: the point is the minimum
        solution.stop = LeastSquaresStop::Converged;
        for (std::size_t i = 0; i < n; ++i)
            solution.weightedRss += (weights.empty() ? 1.0 : weights[i]) * f[i] * f[i];
        return solution;
    }

    if (n < p) {
        solution.stop = LeastSquaresStop::TooFewResiduals;
        for (std::size_t i = 0; i < n; ++i)
            solution.weightedRss += (weights.empty() ? 1.0 : weights[i]) * f[i] * f[i];
        return solution;
    }

    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = evaluateResiduals;
    fdf.df = evaluateJacobian;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = const_cast<LeastSquaresProblem*>(&problem);
    const gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceDeleter> workspace(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));
    if (!workspace)
        throw std::bad_alloc();
    Vector x(gsl_vector_alloc(p));
    std::copy(start.begin(), start.end(), x->data);
    Vector w(gsl_vector_alloc(n));
    for (std::size_t i = 0; i < n; ++i)
        gsl_vector_set(w.get(), i, weights.empty() ? 1.0 : weights[i]);
    gsl_multifit_nlinear_winit(x.get(), w.get(), &fdf, workspace.get());

    // Steps and gradients below these stop the iteration; the step's test is relative to x.
    constexpr double stepTolerance = 1e-12;
    constexpr double gradientTolerance = 1e-12;
    constexpr double unusedTolerance = 0;
    int info = 0;
    const int status =
        gsl_multifit_nlinear_driver(maxIterations, stepTolerance, gradientTolerance,
                                    unusedTolerance, nullptr, nullptr, &info, workspace.get());
    solution.iterations = gsl_multifit_nlinear_niter(workspace.get());
    const gsl_vector* found = gsl_multifit_nlinear_position(workspace.get());
    solution.x.assign(found->data, found->data + p);
    solution.stop = status == GSL_SUCCESS    ? LeastSquaresStop::Converged
                    : status == GSL_EMAXITER ? LeastSquaresStop::IterationLimit
                    : status == GSL_ENOPROG  ? LeastSquaresStop::NoProgress
                                             : LeastSquaresStop::NotEvaluable;

    if (!problem.residuals(solution.x, f) ||
        !std::all_of(f.begin(), f.end(), [](double r) { return std::isfinite(r); })) {
        solution.stop = LeastSquaresStop::NotEvaluable;
        return solution;
    }
    solution.weightedRss = 0;
    for (std::size_t i = 0; i < n; ++i)
        solution.weightedRss += (weights.empty() ? 1.0 : weights[i]) * f[i] * f[i];
    fillInformation(problem, weights, solution);
    // A start at the minimum already (a velocity proportional to its one constant, whose best
    // value the start is) gives GSL no step to accept, so that it runs out of iterations: the
    // gradient tells it converged, by GSL's own test of it.
    if (solution.stop != LeastSquaresStop::Converged &&
        gradientVanishes(problem, weights, solution, f))
        solution.stop = LeastSquaresStop::Converged;
    return solution;
}

double studentTQuantile(double probability, double dof) {
    return gsl_cdf_tdist_Pinv(probability, dof);
}

std::string stopReason(LeastSquaresStop stop) {
    switch (stop) {
    case LeastSquaresStop::Converged:
        return "converged";
    case LeastSquaresStop::IterationLimit:
        return "the iterations ran out before the fit converged";
    case LeastSquaresStop::NoProgress:
        return "no step reduced the sum of squares before the fit converged";
    case LeastSquaresStop::NotEvaluable:
        return "the velocity had no finite value at some point of the fit";
    case LeastSquaresStop::TooFewResiduals:
        return "fewer rates than constants to fit, so that the fit cannot start";
    }
    return {};
}

} // namespace lorimel
