/*
 * Converts character by character, so the length and embedded nulls carry over both ways.
 */
#include "window_text.h"

#include <algorithm>

namespace lorimel {

std::wstring widenBytes(std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    // Through unsigned char, 0xE9 becomes 233; a signed char would be sign-extended to a code
    // outside 0 to 255.
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return text;
}

std::string textBytes(std::wstring_view text) {
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), [](wchar_t c) {
        return static_cast<unsigned long>(c) > 0xFF ? '?' : static_cast<char>(c);
    });
    return bytes;
}

} // namespace lorimel
