#pragma once

#include "model/matrices.h"
#include "patterns/pattern.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// The texts the window shows, as the bytes they are made of: the window widens them once, where
// it shows them (each byte the character of the same code, 0 to 255). Every line, the last one
// included, ends with "\r\n". Model bytes enter a text as they are, each string only up to its
// first NUL byte; numbers are written in decimal with a leading "-" when negative.

// The heading of the Pattern List before a count is known.
inline constexpr std::string_view patternListHeading = "The Pattern List: ";

std::string inputText(const std::vector<std::string>& lines);
std::string linkText(const LinkMatrix& linkMatrix);
std::string kineticText(const KineticMatrix& kineticMatrix);
std::string countText(std::int32_t patternCount);
std::string patternText(std::int32_t patternCount, const PatternList& patterns);

} // namespace lorimel
