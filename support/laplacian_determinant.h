#pragma once

#include <cstddef>
#include <vector>

namespace lorimel {

// A square matrix of `size` rows, row after row.
struct SquareMatrix {
    explicit SquareMatrix(std::size_t rows) : size(rows), entries(rows * rows, 0.0L) {}
    long double& at(std::size_t row, std::size_t column) { return entries[row * size + column]; }

    std::size_t size;
    std::vector<long double> entries;
};

// The determinant of a reduced Laplacian (of a graph or of a directed graph's out-degrees), which
// counts its spanning trees or in-trees by the matrix-tree theorem: Gaussian elimination with
// partial pivoting in long double, exact for small counts and an estimate of the size of large
// ones. Never below 0; exactly 0 when a column has no pivot.
long double laplacianDeterminant(SquareMatrix matrix);

} // namespace lorimel
