#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace lorimel {

// Copies `from` to `out` and returns the end of the copy, for the few bytes of a rate-constant
// name or an operator, which the writers copy for every factor of every term: fixed-size moves
// that overlap for the lengths between, where a call of memmove for each would cost more than
// the bytes.
inline char* copyShort(char* out, std::string_view from) {
    const std::size_t n = from.size();
    const char* in = from.data();
    if (n > 16) {
        std::memcpy(out, in, n);
    } else if (n >= 8) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + n - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &tail, 4);
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
    return out + n;
}

} // namespace lorimel
