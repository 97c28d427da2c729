#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lorimel {

// How wide each character is drawn, in 1/64 pixel. A panel text holds one character per byte
// (the character of the byte's code), so a table of 256 advances measures any row.
struct PanelMetrics {
    std::array<std::int32_t, 256> advance{};
    std::int32_t tabStop = 80 * 64; // a tab advances to the next multiple of this
    std::int32_t width = 0;         // rows wrap to stay within this
};

// The visual rows of a panel text: its lines, each wrapped onto further rows where it is wider
// than the panel, at a space where there is one and anywhere in a word that is wider than the
// panel by itself. Spaces at a wrap stay at the end of their row, as they take no room there.
// A text that ends with a line break has an empty last row, as an edit control shows it.
//
// The text is measured once when it is laid out (a large one in parts on several threads); only
// the starts of rows at most 64 apart are kept (every 64th row of each part), so that rows
// anywhere are found by measuring at most 64 rows from the nearest kept one. The text must
// outlive the layout and stay unchanged until the next layOut.
class PanelLayout {
public:
    void layOut(std::string_view text, const PanelMetrics& metrics);

    std::size_t rowCount() const { return rowCount_; }
    // The offset of the first byte of a row (rowCount() > row).
    std::size_t rowStart(std::size_t row) const;
    // The end of the row's shown bytes: before its line break, if it ends its line.
    std::size_t rowEnd(std::size_t row) const;
    // The row that shows the byte at `offset` (the text's end is in the last row).
    std::size_t rowOf(std::size_t offset) const;

    // Where the row after the one that starts at `start` starts, or npos for the last row.
    std::size_t nextRow(std::size_t start) const;
    // The end of the shown bytes of the row from `start`.
    std::size_t shownEnd(std::size_t start) const;
    // The advance of the byte at `offset` when it stands at x (1/64 pixel) in its row.
    std::int32_t advanceAt(std::size_t offset, std::int64_t x) const;

    std::string_view text() const { return text_; }
    const PanelMetrics& metrics() const { return metrics_; }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // A row ends after this many bytes even if they take no room (a run of control characters).
    static constexpr std::size_t maxRowBytes = 4096;

private:
    std::size_t wrapEnd(std::size_t start) const;
    // Where the parts of the text that are laid out alone start, ending with npos.
    std::vector<std::size_t> partStarts() const;
    // The rows that start in [start, end), the text's last row included where end is npos,
    // and into `kept` the starts of the first of them and of every 64th after it.
    std::size_t rowsBetween(std::size_t start, std::size_t end,
                            std::vector<std::size_t>& kept) const;

    std::string_view text_;
    PanelMetrics metrics_;
    std::size_t rowCount_ = 1;
    // The rows kept, ascending, and their starts: row 0 and at most 64 rows between two.
    std::vector<std::size_t> keptRows_{0};
    std::vector<std::size_t> keptStarts_{0};
};

} // namespace lorimel
