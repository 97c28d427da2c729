#pragma once

#include "model/matrices.h"
#include "patterns/pattern.h"

#include <cstdint>
#include <functional>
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
std::string countText(std::int64_t patternCount);
std::string patternText(std::int64_t patternCount, const PatternList& patterns);
// The same text handed to `write` in blocks, so that a list of millions of patterns is printed
// without its text in memory.
void writePatternText(std::int64_t patternCount, const PatternList& patterns,
                      const std::function<void(std::string_view)>& write);

} // namespace lorimel
