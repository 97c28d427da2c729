#pragma once

#include "model/matrices.h"
#include "patterns/pattern.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// The texts the window shows. Every line, the last one included, ends with "\r\n". Model bytes
// enter a text as the characters of the same codes (0 to 255), each string only up to its first
// NUL byte; numbers are written in decimal with a leading "-" when negative.

// The heading of the Pattern List before a count is known.
inline constexpr std::wstring_view patternListHeading = L"The Pattern List: ";

std::wstring widenBytes(std::string_view bytes);
// A panel text as bytes, each character as the byte of its code: the texts hold only codes 0 to
// 255, as their parts are ASCII and model bytes; anything above is written as '?'.
std::string textBytes(std::wstring_view text);
std::wstring inputText(const std::vector<std::string>& lines);
std::wstring linkText(const LinkMatrix& linkMatrix);
std::wstring kineticText(const KineticMatrix& kineticMatrix);
std::wstring countText(std::int32_t patternCount);
std::wstring patternText(std::int32_t patternCount, const PatternList& patterns);
// The pattern text as bytes, each character as the byte of its code.
std::string patternBytes(std::int32_t patternCount, const PatternList& patterns);

} // namespace lorimel
