#include "panel_texts.h"

#include "model/text_bytes.h"

#include <algorithm>
#include <charconv>

namespace lorimel {

namespace {

constexpr std::wstring_view lineEnd = L"\r\n";

void appendBytes(std::wstring& text, std::string_view bytes) {
    for (char c : untilNul(bytes))
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

void appendNumber(std::wstring& text, std::int64_t number) {
    std::string digits = std::to_string(number);
    text.append(digits.begin(), digits.end());
}

} // namespace

std::wstring widenBytes(std::string_view bytes) {
    std::wstring text;
    appendBytes(text, bytes);
    return text;
}

std::string textBytes(std::wstring_view text) {
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), [](wchar_t c) {
        return static_cast<unsigned long>(c) > 0xFF ? '?' : static_cast<char>(c);
    });
    return bytes;
}

std::wstring inputText(const std::vector<std::string>& lines) {
    std::wstring text;
    for (const std::string& line : lines) {
        appendBytes(text, line);
        text += lineEnd;
    }
    return text;
}

std::wstring linkText(const LinkMatrix& linkMatrix) {
    std::wstring text;
    for (const auto& row : linkMatrix) {
        for (std::int32_t entry : row) {
            appendNumber(text, entry < 0 ? -std::int64_t{entry} : entry);
            text += L' ';
        }
        text += lineEnd;
    }
    return text;
}

std::wstring kineticText(const KineticMatrix& kineticMatrix) {
    std::wstring text;
    for (const auto& row : kineticMatrix) {
        for (const std::string& name : row) {
            if (name.empty())
                text += L'0';
            else
                appendBytes(text, name);
            text += L' ';
        }
        text += lineEnd;
    }
    return text;
}

std::wstring countText(std::int32_t patternCount) {
    std::wstring text(patternListHeading);
    appendNumber(text, patternCount);
    return text;
}

std::wstring patternText(std::int32_t patternCount, const PatternList& patterns) {
    std::wstring text;
    const auto shown =
        std::min(patterns.size(), static_cast<std::size_t>(std::max(patternCount, 0)));
    for (std::size_t index = 0; index < shown; ++index) {
        for (std::int32_t link : patterns[index]) {
            appendNumber(text, link);
            text += L' ';
        }
        text += lineEnd;
    }
    return text;
}

std::string patternBytes(std::int32_t patternCount, const PatternList& patterns) {
    std::string text;
    const auto shown =
        std::min(patterns.size(), static_cast<std::size_t>(std::max(patternCount, 0)));
    if (shown > 0)
        text.reserve(shown * (patterns[0].size() * 3 + 2));
    char digits[16];
    for (std::size_t index = 0; index < shown; ++index) {
        for (std::int32_t link : patterns[index]) {
            char* end = std::to_chars(digits, digits + sizeof digits, link).ptr;
            text.append(digits, static_cast<std::size_t>(end - digits)).push_back(' ');
        }
        text += "\r\n";
    }
    return text;
}

} // namespace lorimel
