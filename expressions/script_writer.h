#pragma once

#include "byte_sink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorimel {

// Collects a script's bytes and hands them to the sink in large blocks.
class ScriptWriter {
public:
    explicit ScriptWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(blockSize * 2); }
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;

    ScriptWriter& operator<<(std::string_view text) {
        written_ += text.size();
        if (text.size() >= blockSize) {
            // A large piece goes to the sink as it is, without a copy.
            flush();
            sink_.write(text);
            return *this;
        }
        buffer_ += text;
        if (buffer_.size() >= blockSize)
            flush();
        return *this;
    }
    ScriptWriter& operator<<(std::size_t number) {
        char digits[24];
        std::size_t length = 0;
        do {
            digits[length++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        written_ += length;
        while (length > 0)
            buffer_.push_back(digits[--length]);
        return *this;
    }

    void flush() {
        if (!buffer_.empty())
            sink_.write(buffer_);
        buffer_.clear();
    }

    // The bytes taken so far, flushed or not.
    std::uint64_t bytesWritten() const { return written_; }

private:
    static constexpr std::size_t blockSize = 1 << 16;
    ByteSink& sink_;
    std::string buffer_;
    std::uint64_t written_ = 0;
};

} // namespace lorimel
