#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimel {

// Takes the bytes of an output as they are written, in blocks. A sink that cannot write a block
// raises std::system_error (std::generic_category(), the errno of the failure): that stops the
// work that writes into it at once, threads included, and reaches the front end, which reports
// it.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Appends the bytes to a string.
class StringSink : public ByteSink {
public:
    explicit StringSink(std::string& bytes) : bytes_(bytes) {}
    void write(std::string_view bytes) override { bytes_.append(bytes); }

private:
    std::string& bytes_;
};

// Counts the bytes and drops them: for timing a writer without a disk, and for sizes.
class CountingSink : public ByteSink {
public:
    void write(std::string_view bytes) override { count_ += bytes.size(); }
    std::uint64_t count() const { return count_; }

private:
    std::uint64_t count_ = 0;
};

} // namespace lorimel
