#pragma once

// Integer linear algebra by FLINT's integer matrices: exact at any size of the entries, which
// are read back into 64 bits only at the end.

#include <cstdint>
#include <optional>
#include <vector>

namespace lorimel {

using IntegerVector = std::vector<std::int64_t>;

// The integer solutions of A x = b: x = particular + any integer combination of the kernel.
struct IntegerSolutions {
    IntegerVector particular;
    // A basis of the integer vectors y with A y = 0, LLL-reduced so that its vectors are short
    // and small combinations of them reach far.
    std::vector<IntegerVector> kernel;
};

// The integer solutions of A x = b for A given by its columns (each of b.size() entries), by
// the Hermite normal form of A's transpose with its transform. Nothing when no integer x
// solves it, or when an entry of the result does not fit 64 bits.
std::optional<IntegerSolutions> solveOverIntegers(const std::vector<IntegerVector>& columns,
                                                  const IntegerVector& b);

// The rank of the vectors, each of the same length, over the rationals.
std::size_t integerRank(const std::vector<IntegerVector>& vectors);

} // namespace lorimel
