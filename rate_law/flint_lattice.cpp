/*
 * Solves A x = b exactly over the integers, with A given by its columns, and finds the rank of a
 * set of integer vectors. The Hermite form of A's transpose yields one solution by substitution,
 * and the rows of the transform left over yield the kernel, which LLL then shortens. The wrapper
 * classes own the FLINT values, so an early return frees them. Intermediate values may outgrow 64
 * bits; only the results copied out must fit.
 */
#include "flint_lattice.h"

#include "flint_caches_internal.h"

#include <flint/fmpz.h>
#include <flint/fmpz_lll.h>
#include <flint/fmpz_mat.h>

namespace lorimel {

namespace {

// An fmpz_mat cleared however the computation ends.
class Matrix {
public:
    Matrix(std::size_t rows, std::size_t columns) {
        releaseFlintCachesWhenThreadEnds();
        fmpz_mat_init(matrix_, slong(rows), slong(columns));
    }
    ~Matrix() { fmpz_mat_clear(matrix_); }
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    fmpz_mat_struct* get() { return matrix_; }
    fmpz* at(std::size_t row, std::size_t column) {
        return fmpz_mat_entry(matrix_, slong(row), slong(column));
    }

private:
    fmpz_mat_t matrix_;
};

// An fmpz cleared however the computation ends.
class Integer {
public:
    // Does not arrange the thread's cache cleanup itself; in solveOverIntegers, matrices made
    // earlier have done so.
    Integer() { fmpz_init(value_); }
    ~Integer() { fmpz_clear(value_); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
    fmpz* get() { return value_; }

private:
    fmpz_t value_;
};

// Row `row` of the matrix, nothing when an entry does not fit 64 bits.
std::optional<IntegerVector> rowOf(Matrix& matrix, std::size_t row, std::size_t columns) {
    IntegerVector values(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        const fmpz* entry = matrix.at(row, c);
        if (!fmpz_fits_si(entry))
            return std::nullopt;
        values[c] = fmpz_get_si(entry);
    }
    return values;
}

} // namespace

// Nothing is returned both when no integer solution exists and when a result does not fit 64 bits.
// Each column needs b.size() entries.
std::optional<IntegerSolutions> solveOverIntegers(const std::vector<IntegerVector>& columns,
                                                  const IntegerVector& b) {
    const std::size_t n = columns.size();
    const std::size_t m = b.size();
    // With no unknowns, only b = 0 has a solution, the empty one.
    if (n == 0) {
        for (const std::int64_t e : b) {
            if (e != 0)
                return std::nullopt;
        }
        return IntegerSolutions{};
    }
    // Row j of the transpose is column j of A; H = U * transpose, H in row echelon form.
    Matrix transpose(n, m);
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t r = 0; r < m; ++r)
            fmpz_set_si(transpose.at(j, r), slong(columns[j][r]));
    }
    Matrix h(n, m);
    Matrix u(n, n);
    fmpz_mat_hnf_transform(h.get(), u.get(), transpose.get());

    // x^T = y^T U where y^T H = b^T: forward substitution along H's pivots.
    std::vector<std::size_t> pivots;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t c = 0;
        while (c < m && fmpz_is_zero(h.at(i, c)))
            ++c;
        // Zero rows stand last in the Hermite form, so the first one ends the search.
        if (c == m)
            break;
        pivots.push_back(c);
    }
    const std::size_t rank = pivots.size();
    // Starts as zeros, and the entries past the rank stay zero.
    Matrix y(1, n);
    Matrix residual(1, m);
    for (std::size_t r = 0; r < m; ++r)
        fmpz_set_si(residual.at(0, r), slong(b[r]));
    Integer quotient;
    for (std::size_t i = 0; i < rank; ++i) {
        const std::size_t c = pivots[i];
        // Later rows are zero in this pivot's column, so the quotient is forced and a remainder
        // rules out an integer solution. For the columns (2) and (4), H has the rows (2) and (0):
        // b = 6 gives 3, b = 3 gives nothing.
        if (!fmpz_divisible(residual.at(0, c), h.at(i, c)))
            return std::nullopt;
        fmpz_divexact(quotient.get(), residual.at(0, c), h.at(i, c));
        fmpz_set(y.at(0, i), quotient.get());
        for (std::size_t r = c; r < m; ++r)
            fmpz_submul(residual.at(0, r), quotient.get(), h.at(i, r));
    }
    // Columns without a pivot are checked only here: the single column (1, 1) with b = (1, 2)
    // leaves (0, 1).
    for (std::size_t r = 0; r < m; ++r) {
        if (!fmpz_is_zero(residual.at(0, r)))
            return std::nullopt;
    }
    Matrix x(1, n);
    fmpz_mat_mul(x.get(), y.get(), u.get());

    IntegerSolutions solutions;
    std::optional<IntegerVector> particular = rowOf(x, 0, n);
    if (!particular)
        return std::nullopt;
    solutions.particular = std::move(*particular);
    // The rows of U past the rank give H's zero rows: they span the kernel.
    const std::size_t k = n - rank;
    if (k > 0) {
        Matrix kernel(k, n);
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                fmpz_set(kernel.at(i, j), u.at(rank + i, j));
        }
        fmpz_lll_t context;
        fmpz_lll_context_init_default(context);
        // Replaces the basis by shorter vectors that span the same lattice.
        fmpz_lll(kernel.get(), nullptr, context);
        for (std::size_t i = 0; i < k; ++i) {
            std::optional<IntegerVector> vector = rowOf(kernel, i, n);
            if (!vector)
                return std::nullopt;
            solutions.kernel.push_back(std::move(*vector));
        }
    }
    return solutions;
}

// The first vector sets the width, so no other may be longer.
std::size_t integerRank(const std::vector<IntegerVector>& vectors) {
    if (vectors.empty() || vectors.front().empty())
        return 0;
    Matrix matrix(vectors.size(), vectors.front().size());
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        for (std::size_t j = 0; j < vectors[i].size(); ++j)
            fmpz_set_si(matrix.at(i, j), slong(vectors[i][j]));
    }
    return std::size_t(fmpz_mat_rank(matrix.get()));
}

} // namespace lorimel
