#pragma once

#include <cstdint>

namespace lorimel {

// The absolute value of a state or link number, defined for every value: going through
// unsigned arithmetic keeps even INT32_MIN's (2^31) defined.
constexpr std::uint32_t magnitude(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return value < 0 ? 0u - bits : bits;
}

} // namespace lorimel
