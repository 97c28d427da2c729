#pragma once

#include <string_view>

namespace lorimel {

// `text` without the `blanks` it begins and ends with (by default spaces, tabs and the CR of a
// CR LF line end).
inline std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r") {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace lorimel
