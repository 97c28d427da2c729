#pragma once

#include <string_view>

namespace lorimel {

// The characters that the expression script uses as operators and punctuation: a name that
// holds one of them cannot be read back from the script.
inline constexpr std::string_view scriptOperatorCharacters = "*+/()=;,[]%";

constexpr bool isScriptOperator(char c) {
    return scriptOperatorCharacters.find(c) != std::string_view::npos;
}

} // namespace lorimel
