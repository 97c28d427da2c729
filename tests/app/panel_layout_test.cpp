#include "app/panel_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

// Every character one pixel wide, a tab stop every 8 pixels, rows `width` pixels wide.
PanelMetrics onePixelEach(int width) {
    PanelMetrics metrics;
    for (int c = 0x20; c < 0x7F; ++c)
        metrics.advance[static_cast<std::size_t>(c)] = 64;
    metrics.tabStop = 8 * 64;
    metrics.width = width * 64;
    return metrics;
}

// The rows as the panel shows them.
std::vector<std::string> shownRows(const PanelLayout& layout) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < layout.rowCount(); ++row) {
        const std::size_t start = layout.rowStart(row);
        rows.emplace_back(layout.text().substr(start, layout.rowEnd(row) - start));
    }
    return rows;
}

TEST(PanelLayoutTest, WrapsLinesWiderThanThePanel) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"empty text: one empty row", "", 10, {""}},
        {"a line break at the end gives an empty last row", "ab\r\ncd\r\n", 10, {"ab", "cd", ""}},
        {"lines that fit are rows", "1 2 \r\n1 3 \r\n", 10, {"1 2 ", "1 3 ", ""}},
        {"wraps at the last space that fits", "abc def ghi", 8, {"abc def ", "ghi"}},
        {"spaces at a wrap hang at the row's end", "abcd   efgh", 4, {"abcd   ", "efgh"}},
        {"a word wider than the panel breaks anywhere", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"the line break after hanging spaces stays on its row", "abcd \r\nef", 4, {"abcd ", "ef"}},
        {"a tab advances to its stop and may end a row", "a\tb\tc", 12, {"a\t", "b\tc"}},
        {"an empty line between two", "a\n\nb", 5, {"a", "", "b"}},
        {"control characters take no room",
         "ab\x01\x02"
         "cd",
         4,
         {"ab\x01\x02"
          "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelLayout layout;
        layout.layOut(c.text, onePixelEach(c.width));
        EXPECT_EQ(shownRows(layout), c.rows);
    }
}

TEST(PanelLayoutTest, FindsRowsFarFromTheKeptOnes) {
    // 1000 lines of "line NNNN" that each wrap once at width 5: 2000 rows and the empty last.
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(1000 + line) + "\r\n";
    PanelLayout layout;
    layout.layOut(text, onePixelEach(5));
    ASSERT_EQ(layout.rowCount(), 2001u);
    for (std::size_t row : {0u, 1u, 63u, 64u, 65u, 1234u, 1999u}) {
        SCOPED_TRACE(row);
        const std::size_t start = layout.rowStart(row);
        EXPECT_EQ(start, row / 2 * 11 + (row % 2) * 5);
        EXPECT_EQ(layout.rowOf(start), row);
        EXPECT_EQ(layout.rowOf(layout.rowEnd(row) - 1), row);
    }
    EXPECT_EQ(layout.rowStart(2000), text.size());
    EXPECT_EQ(layout.rowOf(text.size()), 2000u);
}

TEST(PanelLayoutTest, LaysOutALargeTextInPartsAsInOnePass) {
    // Some 6 MB: short lines, lines of a few hundred kilobytes, runs of spaces at the wraps, a
    // tab, a line break right at the end; laid out in parts, it must give the rows that one
    // pass row after row gives.
    std::string text;
    // Appended piece by piece: GCC 12 warns falsely about "k" + std::to_string(...).
    auto name = [&](const char* prefix, int number) {
        text += prefix;
        text += std::to_string(number);
    };
    for (int block = 0; block < 40; ++block) {
        for (int line = 0; line < 2000; ++line) {
            name("k", line);
            name("*k", block);
            text += "   \t+ x\r\n";
        }
        for (int term = 0; term < 20000; ++term) {
            name("k", term % 97);
            name("*km", block);
            text += " + ";
        }
        text += ";\r\n";
    }
    ASSERT_GT(text.size(), std::size_t{6} << 20);
    PanelLayout layout;
    layout.layOut(text, onePixelEach(40));
    std::size_t row = 0;
    for (std::size_t start = 0; start != PanelLayout::npos; start = layout.nextRow(start), ++row) {
        if (row % 997 == 0 || row % 64 == 63) {
            ASSERT_EQ(layout.rowStart(row), start) << "row " << row;
            ASSERT_EQ(layout.rowOf(start), row) << "row " << row;
        }
    }
    EXPECT_EQ(layout.rowCount(), row);
    EXPECT_EQ(layout.rowStart(row - 1), text.size()); // the empty row after the last break
}

TEST(PanelLayoutTest, EndsARowOfCharactersThatTakeNoRoom) {
    const std::string text(3 * PanelLayout::maxRowBytes, '\x01');
    PanelLayout layout;
    layout.layOut(text, onePixelEach(10));
    EXPECT_EQ(layout.rowCount(), 3u);
}

} // namespace
} // namespace lorimel
