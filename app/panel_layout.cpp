#include "panel_layout.h"

#include <algorithm>

namespace lorimel {

namespace {

constexpr std::size_t keptEvery = 64;

} // namespace

std::int32_t PanelLayout::advanceAt(std::size_t offset, std::int64_t x) const {
    const auto c = static_cast<unsigned char>(text_[offset]);
    if (c != '\t')
        return metrics_.advance[c];
    const std::int32_t stop = std::max(metrics_.tabStop, 1);
    return stop - static_cast<std::int32_t>(x % stop);
}

// Where the row from `start` wraps: the start of the next row, or the text's size. This runs
// over every byte of the text, so its loop only adds up advances; spaces, tabs and line feeds
// are told apart by one test.
std::size_t PanelLayout::wrapEnd(std::size_t start) const {
    const std::size_t size = text_.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    const std::int32_t* advance = metrics_.advance.data();
    const std::int64_t width = metrics_.width;
    const std::size_t limit = std::min(size, start + maxRowBytes);
    std::int64_t x = 0;
    std::size_t lastBreak = npos;
    std::size_t i = start;
    for (; i < limit; ++i) {
        const unsigned char c = bytes[i];
        std::int64_t w = advance[c];
        if (c <= ' ') {
            if (c == '\n')
                return i + 1;
            if (c == '\t')
                w = advanceAt(i, x);
        }
        if (x + w > width && w > 0 && i > start) {
            if (c == ' ') {
                // The spaces hang at the end of the row, and so does the line break after them.
                std::size_t end = i;
                while (end < size && bytes[end] == ' ')
                    ++end;
                if (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n')
                    ++end;
                if (end < size && bytes[end] == '\n')
                    ++end;
                return end;
            }
            return lastBreak != npos ? lastBreak : i;
        }
        x += w;
        if (c == ' ' || c == '\t')
            lastBreak = i + 1;
    }
    if (i < size)
        return lastBreak != npos ? lastBreak : i; // maxRowBytes reached
    return size;
}

std::size_t PanelLayout::nextRow(std::size_t start) const {
    const std::size_t size = text_.size();
    if (start >= size)
        return npos;
    const std::size_t next = wrapEnd(start);
    // The text's last line has a row of its own only when a line break ends the one before.
    if (next == size && text_[size - 1] != '\n')
        return npos;
    return next;
}

std::size_t PanelLayout::shownEnd(std::size_t start) const {
    const std::size_t next = nextRow(start);
    std::size_t end = next == npos ? text_.size() : next;
    if (end > start && text_[end - 1] == '\n') {
        --end;
        if (end > start && text_[end - 1] == '\r')
            --end;
    }
    return end;
}

void PanelLayout::layOut(std::string_view text, const PanelMetrics& metrics) {
    text_ = text;
    metrics_ = metrics;
    keptStarts_.assign(1, 0);
    std::size_t rows = 1;
    for (std::size_t start = nextRow(0); start != npos; start = nextRow(start)) {
        if (rows % keptEvery == 0)
            keptStarts_.push_back(start);
        ++rows;
    }
    rowCount_ = rows;
}

std::size_t PanelLayout::rowStart(std::size_t row) const {
    row = std::min(row, rowCount_ - 1);
    std::size_t start = keptStarts_[row / keptEvery];
    for (std::size_t k = row % keptEvery; k > 0; --k)
        start = nextRow(start);
    return start;
}

std::size_t PanelLayout::rowEnd(std::size_t row) const {
    return shownEnd(rowStart(row));
}

std::size_t PanelLayout::rowOf(std::size_t offset) const {
    const auto kept = std::upper_bound(keptStarts_.begin(), keptStarts_.end(), offset);
    std::size_t row = static_cast<std::size_t>(kept - keptStarts_.begin() - 1) * keptEvery;
    std::size_t start = keptStarts_[row / keptEvery];
    for (;;) {
        const std::size_t next = nextRow(start);
        if (next == npos || next > offset)
            return row;
        start = next;
        ++row;
    }
}

} // namespace lorimel
