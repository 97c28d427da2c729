#pragma once

#include <cstdio>
#include <string>

namespace lorimel {

// A value as the rate law's and the kinetic parameters' reports print it: 12 significant digits.
inline std::string reportNumber(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12Lg", value);
    return text;
}

} // namespace lorimel
