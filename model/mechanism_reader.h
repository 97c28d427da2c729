#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// Removes leading and trailing spaces, tabs and double quotes, and nothing else.
void trimLine(std::string& line);

// Splits the bytes of a mechanism file into trimmed lines. Lines end at LF; a CR directly before
// the LF belongs to the line end. A byte 0x1A ends the text. A final line end adds no line, every
// further one adds an empty line.
std::vector<std::string> splitMechanismLines(std::string_view text);

// Raises MemoryBudgetExceeded (a std::bad_alloc) for a file of `bytes` bytes whose lines and
// texts would not fit the memory budget, before anything is read.
void checkMechanismFileFits(std::uintmax_t bytes);

// Reads a mechanism file byte for byte and splits it as above.
std::vector<std::string> readMechanismLines(std::istream& in);

// A file that cannot be opened reads as an empty file: no lines and no error. A file too large
// for memory raises std::bad_alloc.
std::vector<std::string> readMechanismLines(const std::filesystem::path& path);

} // namespace lorimel
