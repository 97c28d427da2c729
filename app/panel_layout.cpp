#include "panel_layout.h"

#include "support/parallel_for.h"
#include "support/worker_count.h"

#include <algorithm>

namespace lorimel {

namespace {

constexpr std::size_t keptEvery = 64;
// A text is laid out in parts of at least this many bytes, on up to mostThreads threads.
constexpr std::size_t bytesPerPart = std::size_t{1} << 20;
constexpr unsigned mostThreads = 8;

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
    // A row never runs past a line break, so the text after each line break is laid out alone:
    // a large text in parts, each measured on a thread of its own for its number of rows and
    // the starts of every 64th of them; the rows before a part then number its kept rows.
    const std::vector<std::size_t> parts = partStarts();
    std::vector<std::size_t> rowsIn(parts.size() - 1);
    std::vector<std::vector<std::size_t>> keptIn(rowsIn.size());
    parallelFor(rowsIn.size(), workerThreads(mostThreads), [&](std::size_t part, unsigned) {
        rowsIn[part] = rowsBetween(parts[part], parts[part + 1], keptIn[part]);
    });
    keptRows_.clear();
    keptStarts_.clear();
    std::size_t firstRow = 0;
    for (std::size_t part = 0; part < rowsIn.size(); ++part) {
        for (std::size_t k = 0; k < keptIn[part].size(); ++k) {
            keptRows_.push_back(firstRow + k * keptEvery);
            keptStarts_.push_back(keptIn[part][k]);
        }
        firstRow += rowsIn[part];
    }
    rowCount_ = firstRow;
}

std::vector<std::size_t> PanelLayout::partStarts() const {
    // Parts of some megabyte each, cut just after a line break; fewer where lines are longer.
    const std::size_t size = text_.size();
    const unsigned threads = workerThreads(mostThreads);
    const std::size_t wanted =
        size < bytesPerPart ? 1 : std::min<std::size_t>(size / bytesPerPart, threads * 4u);
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < wanted; ++k) {
        const std::size_t from = std::max(starts.back(), size / wanted * k);
        const std::size_t lineBreak = text_.find('\n', from);
        if (lineBreak == std::string_view::npos || lineBreak + 1 >= size)
            break;
        if (lineBreak + 1 > starts.back())
            starts.push_back(lineBreak + 1);
    }
    starts.push_back(npos); // the last part runs to the text's end and its last row
    return starts;
}

std::size_t PanelLayout::rowsBetween(std::size_t start, std::size_t end,
                                     std::vector<std::size_t>& kept) const {
    std::size_t rows = 0;
    for (std::size_t row = start; row != npos && row < end; row = nextRow(row)) {
        if (rows % keptEvery == 0)
            kept.push_back(row);
        ++rows;
    }
    return rows;
}

std::size_t PanelLayout::rowStart(std::size_t row) const {
    row = std::min(row, rowCount_ - 1);
    const auto kept = static_cast<std::size_t>(
        std::upper_bound(keptRows_.begin(), keptRows_.end(), row) - keptRows_.begin() - 1);
    std::size_t start = keptStarts_[kept];
    for (std::size_t k = row - keptRows_[kept]; k > 0; --k)
        start = nextRow(start);
    return start;
}

std::size_t PanelLayout::rowEnd(std::size_t row) const {
    return shownEnd(rowStart(row));
}

std::size_t PanelLayout::rowOf(std::size_t offset) const {
    const auto kept = static_cast<std::size_t>(
        std::upper_bound(keptStarts_.begin(), keptStarts_.end(), offset) - keptStarts_.begin() - 1);
    std::size_t row = keptRows_[kept];
    std::size_t start = keptStarts_[kept];
    for (;;) {
        const std::size_t next = nextRow(start);
        if (next == npos || next > offset)
            return row;
        start = next;
        ++row;
    }
}

} // namespace lorimel
