#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The most bytes of a mechanism file that the memory budget can take with its lines and texts.
std::uint64_t mechanismFileByteLimit();

// The bytes of the mechanism file at `path` (the bytes of its name), read as InputFile reads:
// raises std::system_error when it cannot be opened or read and MemoryBudgetExceeded past
// mechanismFileByteLimit(), whatever size it reports. `waitingForWriter` is told when a FIFO
// has had no writer for two seconds.
std::string readMechanismFile(const std::string& path,
                              const std::function<void()>& waitingForWriter);

// Reads a mechanism file byte for byte and splits it as above.
std::vector<std::string> readMechanismLines(std::istream& in);

// A file that cannot be opened or read reads as an empty file: no lines and no error. A file
// too large for memory raises std::bad_alloc.
std::vector<std::string> readMechanismLines(const std::filesystem::path& path);

} // namespace lorimel
