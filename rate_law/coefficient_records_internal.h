#pragma once

// The records of a CoefficientSum's terms: each term a fixed-width record of its factors, each
// factor a constant's canonical rank in one byte (at most 256 constants) or two, big-endian, so
// that records compare byte by byte as their ranks do. Shared by the
// coefficients, which read them, and the builder, which writes them; internal to the rate_law
// target.

#include <cstdint>

namespace lorimel {

// The rank at `at`, of `bytes` bytes (1 or 2).
inline std::uint32_t readRank(const std::uint8_t* at, std::uint32_t bytes) {
    return bytes == 1 ? at[0] : (std::uint32_t(at[0]) << 8) | at[1];
}

// Writes `rank` at `at` in `bytes` bytes (1 or 2).
inline void writeRank(std::uint8_t* at, std::uint32_t rank, std::uint32_t bytes) {
    if (bytes == 1) {
        at[0] = std::uint8_t(rank);
    } else {
        // Big-endian, so that byte order is numeric order.
        at[0] = std::uint8_t(rank >> 8);
        at[1] = std::uint8_t(rank & 0xff);
    }
}

} // namespace lorimel
