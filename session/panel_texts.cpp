/*
 * Renders input lines, matrices and patterns as byte strings, with one matrix row or pattern per
 * line. Every value in such a row is followed by a space, the last one too, so a non-empty row
 * ends in a space and then CR LF. The pattern text has a single formatter, writePatternText, whose
 * blocks patternText joins into one string.
 */
#include "panel_texts.h"

#include "model/text_bytes.h"

#include <algorithm>

namespace lorimel {

namespace {

constexpr std::string_view lineEnd = "\r\n";

void appendBytes(std::string& text, std::string_view bytes) {
    text += untilNul(bytes);
}

void appendNumber(std::string& text, std::int64_t number) {
    text += std::to_string(number);
}

} // namespace

std::string inputText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        appendBytes(text, line);
        text += lineEnd;
    }
    return text;
}

std::string linkText(const LinkMatrix& linkMatrix) {
    std::string text;
    for (const auto& row : linkMatrix) {
        for (std::int32_t entry : row) {
            // Shows the magnitude only. Widening comes before the negation because the magnitude
            // of the lowest 32-bit value, 2147483648, does not fit in 32 bits.
            appendNumber(text, entry < 0 ? -std::int64_t{entry} : entry);
            text += ' ';
        }
        text += lineEnd;
    }
    return text;
}

std::string kineticText(const KineticMatrix& kineticMatrix) {
    std::string text;
    for (const auto& row : kineticMatrix) {
        for (const std::string& name : row) {
            if (name.empty())
                text += '0';
            else
                appendBytes(text, name);
            text += ' ';
        }
        text += lineEnd;
    }
    return text;
}

std::string countText(std::int64_t patternCount) {
    std::string text(patternListHeading);
    appendNumber(text, patternCount);
    return text;
}

void writePatternText(std::int64_t patternCount, const PatternList& patterns,
                      const std::function<void(std::string_view)>& write) {
    constexpr std::size_t blockSize = 1 << 16;
    // The smaller of count and list size: a count of 5 with 3 stored patterns gives 3 lines. A
    // negative count becomes 0 before the cast, which would otherwise make it huge.
    const auto shown = std::min(patterns.size(),
                                static_cast<std::size_t>(std::max<std::int64_t>(patternCount, 0)));
    std::string block;
    for (std::size_t index = 0; index < shown; ++index) {
        for (std::int32_t link : patterns[index]) {
            appendNumber(block, link);
            block += ' ';
        }
        block += lineEnd;
        // Tested only after a whole line, so a block never splits a pattern and may exceed
        // blockSize by part of a line.
        if (block.size() >= blockSize) {
            write(block);
            block.clear();
        }
    }
    if (!block.empty())
        write(block);
}

std::string patternText(std::int64_t patternCount, const PatternList& patterns) {
    std::string text;
    writePatternText(patternCount, patterns, [&](std::string_view bytes) { text += bytes; });
    return text;
}

} // namespace lorimel
