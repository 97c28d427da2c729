#include "mechanism_reader.h"

#include "input_file.h"
#include "memory_budget.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace lorimel {

namespace {

bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '"';
}

constexpr char endOfFile = '\x1A'; // Ctrl+Z: nothing after it is read

// What one byte of a file can cost once read: itself, a line of its own (a file of line feeds)
// and its wide character in the Input panel's text.
constexpr long double bytesPerFileByte = 1 + sizeof(std::string) + 2 * sizeof(wchar_t);

constexpr const char* mechanismFileTooLarge =
    "the mechanism file is too large for this machine's memory";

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
    // Counted first, so that a file of line feeds takes one line object per byte, not the
    // twice or thrice of a growing vector.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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
    if (bytes > mechanismFileByteLimit())
        throw MemoryBudgetExceeded(mechanismFileTooLarge);
}

std::uint64_t mechanismFileByteLimit() {
    return static_cast<std::uint64_t>(static_cast<long double>(memoryBudgetBytes()) /
                                      bytesPerFileByte);
}

std::string readMechanismFile(const std::string& path,
                              const std::function<void()>& waitingForWriter) {
    InputFile file(path, waitingForWriter);
    return file.readAll(mechanismFileByteLimit(), mechanismFileTooLarge);
}

std::vector<std::string> readMechanismLines(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = readMechanismFile(path.native(), {});
    } catch (const std::system_error&) {
        return {};
    }
    return splitMechanismLines(bytes);
}

} // namespace lorimel
