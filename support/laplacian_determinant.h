#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorimel {

// A square matrix of `size` rows, row after row.
template <typename Entry> struct BasicSquareMatrix {
    explicit BasicSquareMatrix(std::size_t rows) : size(rows), entries(rows * rows, Entry{0}) {}
    Entry& at(std::size_t row, std::size_t column) { return entries[row * size + column]; }

    std::size_t size;
    std::vector<Entry> entries;
};
using SquareMatrix = BasicSquareMatrix<long double>;
using IntegerSquareMatrix = BasicSquareMatrix<std::int64_t>;

// The determinant of a reduced Laplacian (of a graph or of a directed graph's out-degrees), which
// counts its spanning trees or in-trees by the matrix-tree theorem: Gaussian elimination with
// partial pivoting in long double, exact for small counts and an estimate of the size of large
// ones. Never below 0; exactly 0 when a column has no pivot.
long double laplacianDeterminant(SquareMatrix matrix);

// The determinant of a reduced Laplacian (entries of magnitude below 2^61) exactly, where it lies
// in 0 .. 2^61 - 2 (a count of trees below some 2.3e18): Gaussian elimination modulo the prime
// 2^61 - 1, whose result is the
// determinant modulo that prime. laplacianDeterminant tells whether a count is that small. The
// elimination works on the non-zero reach of each row, which stays short for sparse graphs.
std::uint64_t exactLaplacianDeterminant(IntegerSquareMatrix matrix);

} // namespace lorimel
