/*
 * Splits a path from the left, taking off the drive, then the directory, then dividing the rest at
 * its last dot; the label shows only the name part.
 */
#include "input_file_label.h"

namespace lorimel {

namespace {

constexpr std::wstring_view labelPrefix = L"Input File: ";

} // namespace

PathParts splitPath(std::wstring_view path) {
    std::wstring_view rest = path;
    std::wstring_view drive;
    if (rest.size() >= 2 && rest[1] == L':') {
        drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    // For "C:\data\ping.v2.txt" the parts are "C:", "\data\", "ping.v2" and ".txt".
    const std::size_t lastSeparator = rest.find_last_of(L"\\/");
    std::wstring_view directory;
    if (lastSeparator != std::wstring_view::npos) {
        directory = rest.substr(0, lastSeparator + 1);
        rest.remove_prefix(lastSeparator + 1);
    }
    const std::size_t lastDot = rest.rfind(L'.');
    std::wstring_view name = rest;
    std::wstring_view extension;
    // Without a dot the whole rest is the name; a rest of ".txt" leaves the name empty.
    if (lastDot != std::wstring_view::npos) {
        name = rest.substr(0, lastDot);
        extension = rest.substr(lastDot);
    }
    // Every part needs room for its terminator as well.
    if (drive.size() >= driveCapacity || directory.size() >= directoryCapacity ||
        name.size() >= nameCapacity || extension.size() >= extensionCapacity)
        return {};
    return {std::wstring(drive), std::wstring(directory), std::wstring(name),
            std::wstring(extension)};
}

std::wstring inputFileLabel(std::wstring_view path) {
    std::wstring label(labelPrefix);
    // When a part is too long the name comes back empty, and the label is just the prefix.
    label += splitPath(path).name;
    return label;
}

} // namespace lorimel
