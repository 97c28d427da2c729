#pragma once

#include "byte_sink.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lorimel {

// Collects the bytes of an output and hands them to a sink in large blocks; a large piece goes
// to the sink as it is, without a copy. flush() hands on what is left; a failing sink's
// std::system_error passes through.
class ByteWriter {
public:
    explicit ByteWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(blockSize * 2); }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    ByteWriter& operator<<(std::string_view text) {
        if (text.size() >= blockSize) {
            flush();
            sink_.write(text);
            return *this;
        }
        buffer_ += text;
        if (buffer_.size() >= blockSize)
            flush();
        return *this;
    }
    // A number in decimal.
    ByteWriter& operator<<(std::size_t number) {
        char digits[24];
        std::size_t length = 0;
        do {
            digits[length++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (length > 0)
            buffer_.push_back(digits[--length]);
        return *this;
    }

    void flush() {
        if (!buffer_.empty())
            sink_.write(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t blockSize = 1 << 16;
    ByteSink& sink_;
    std::string buffer_;
};

} // namespace lorimel
