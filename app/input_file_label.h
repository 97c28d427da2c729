#pragma once

#include <string>
#include <string_view>

namespace lorimel {

// The parts of a file path as the Input File label splits it: an optional drive "X:", the
// directory up to and including the last "\" or "/", the file name, and the extension (the
// file name's last "." and what follows it).
struct PathParts {
    std::wstring drive;
    std::wstring directory;
    std::wstring name;
    std::wstring extension;
};

// Each part has a buffer of fixed capacity, its terminator included. A path with a part that
// does not fit splits into four empty parts.
inline constexpr std::size_t driveCapacity = 3;
inline constexpr std::size_t directoryCapacity = 256;
inline constexpr std::size_t nameCapacity = 256;
inline constexpr std::size_t extensionCapacity = 256;

PathParts splitPath(std::wstring_view path);

// "Input File: " followed by the name part of the path.
std::wstring inputFileLabel(std::wstring_view path);

} // namespace lorimel
