#include "mechanism_reader.h"

#include "memory_budget.h"

#include <fstream>
#include <iterator>

namespace lorimel {

namespace {

bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '"';
}

constexpr char endOfFile = '\x1A'; // Ctrl+Z: nothing after it is read

// What one byte of a file can cost once read: itself, a line of its own (a file of line feeds)
// and its wide character in the Input panel's text.
constexpr long double bytesPerFileByte = 1 + sizeof(std::string) + 2 * sizeof(wchar_t);

} // namespace

void trimLine(std::string& line) {
    std::size_t end = line.size();
    while (end > 0 && isTrimmed(line[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && isTrimmed(line[begin]))
        ++begin;
    line.erase(end);
    line.erase(0, begin);
}

std::vector<std::string> splitMechanismLines(std::string_view text) {
    text = text.substr(0, text.find(endOfFile));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t feed = text.find('\n', start);
        std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        if (feed != std::string_view::npos && end > start && text[end - 1] == '\r')
            --end;
        std::string line(text.substr(start, end - start));
        trimLine(line);
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

std::vector<std::string> readMechanismLines(std::istream& in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return splitMechanismLines(text);
}

void checkMechanismFileFits(std::uintmax_t bytes) {
    checkMemoryBudget(static_cast<long double>(bytes), bytesPerFileByte,
                      "the mechanism file is too large for this machine's memory");
}

std::vector<std::string> readMechanismLines(const std::filesystem::path& path) {
    std::error_code error;
    // A folder opens as a stream on some systems but has no lines to read.
    if (std::filesystem::is_directory(path, error))
        return {};
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (!error)
        checkMechanismFileFits(bytes);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return readMechanismLines(in);
}

} // namespace lorimel
