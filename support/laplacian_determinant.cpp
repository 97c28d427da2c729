#include "laplacian_determinant.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorimel {

namespace {

constexpr std::uint64_t prime = (std::uint64_t{1} << 61) - 1;
// The product of two residues; GCC's and Clang's 128-bit integer, which ISO C++ lacks.
__extension__ typedef unsigned __int128 Product;

std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
    const Product product = static_cast<Product>(a) * b;
    // 2^61 is 1 modulo the prime: fold the high bits onto the low ones.
    const std::uint64_t folded =
        static_cast<std::uint64_t>(product & prime) + static_cast<std::uint64_t>(product >> 61);
    return folded >= prime ? folded - prime : folded;
}

std::uint64_t power(std::uint64_t base, std::uint64_t exponent) {
    std::uint64_t result = 1;
    for (; exponent != 0; exponent >>= 1, base = multiply(base, base)) {
        if ((exponent & 1) != 0)
            result = multiply(result, base);
    }
    return result;
}

} // namespace

std::uint64_t exactLaplacianDeterminant(IntegerSquareMatrix matrix) {
    const std::size_t size = matrix.size;
    auto at = [&](std::size_t row, std::size_t column) -> std::uint64_t {
        return static_cast<std::uint64_t>(matrix.entries[row * size + column]);
    };
    auto set = [&](std::size_t row, std::size_t column, std::uint64_t value) {
        matrix.entries[row * size + column] = static_cast<std::int64_t>(value);
    };
    auto subtract = [](std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a + prime - b; };
    // Each entry as its residue, in place (a Laplacian's entries are far smaller than the
    // prime); and where each row ends: past its last non-zero entry a row is zero. The
    // Laplacians of sparse graphs stay so as they are eliminated, and only the entries up to
    // there are worked on.
    std::vector<std::size_t> rowEnd(size, 0);
    for (std::size_t row = 0; row < size; ++row) {
        for (std::size_t k = 0; k < size; ++k) {
            std::int64_t& entry = matrix.entries[row * size + k];
            entry += entry < 0 ? static_cast<std::int64_t>(prime) : 0;
            rowEnd[row] = entry != 0 ? k + 1 : rowEnd[row];
        }
    }
    // Row r becomes pivot * (row r) - entry * (pivot row), which scales the determinant by the
    // pivot: the scales are divided out once at the end, so that the elimination needs no
    // inverse per column, and rows with a zero in the column are left as they are.
    std::uint64_t determinant = 1;
    std::uint64_t scale = 1;
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        while (pivot < size && at(pivot, column) == 0)
            ++pivot;
        if (pivot == size)
            return 0;
        if (pivot != column) {
            for (std::size_t k = column; k < size; ++k)
                std::swap(matrix.entries[pivot * size + k], matrix.entries[column * size + k]);
            std::swap(rowEnd[pivot], rowEnd[column]);
            determinant = prime - determinant;
        }
        const std::uint64_t value = at(column, column);
        determinant = multiply(determinant, value);
        for (std::size_t row = column + 1; row < size; ++row) {
            const std::uint64_t entry = at(row, column);
            if (entry == 0)
                continue;
            scale = multiply(scale, value);
            rowEnd[row] = std::max(rowEnd[row], rowEnd[column]);
            for (std::size_t k = column; k < rowEnd[row]; ++k)
                set(row, k, subtract(multiply(value, at(row, k)), multiply(entry, at(column, k))));
        }
    }
    return multiply(determinant, power(scale, prime - 2)) % prime;
}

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
