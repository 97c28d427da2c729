#pragma once

#include <string_view>

namespace lorimel {

// A model string as it enters a text the program shows or writes: up to its first NUL byte.
inline std::string_view untilNul(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace lorimel
