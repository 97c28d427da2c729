#include "laplacian_determinant.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorimel {

long double laplacianDeterminant(SquareMatrix matrix) {
    const std::size_t size = matrix.size;
    long double determinant = 1.0L;
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < size; ++row) {
            if (std::fabs(matrix.at(row, column)) > std::fabs(matrix.at(pivot, column)))
                pivot = row;
        }
        if (matrix.at(pivot, column) == 0.0L)
            return 0;
        if (pivot != column) {
            for (std::size_t k = 0; k < size; ++k)
                std::swap(matrix.at(pivot, k), matrix.at(column, k));
            determinant = -determinant;
        }
        const long double value = matrix.at(column, column);
        determinant *= value;
        for (std::size_t row = column + 1; row < size; ++row) {
            const long double factor = matrix.at(row, column) / value;
            if (factor == 0.0L)
                continue;
            for (std::size_t k = column; k < size; ++k)
                matrix.at(row, k) -= factor * matrix.at(column, k);
        }
    }
    return std::max(determinant, 0.0L);
}

} // namespace lorimel
