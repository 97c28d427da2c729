#pragma once

#include <cstdint>
#include <iosfwd>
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

// Passes the bytes on to a wide stream, each byte as the character of the same code (the
// scripts hold only codes 0 to 255). Raises std::system_error when the stream fails.
class WideStreamSink : public ByteSink {
public:
    explicit WideStreamSink(std::wostream& out) : out_(out) {}
    void write(std::string_view bytes) override;

private:
    std::wostream& out_;
    std::wstring wide_;
};

} // namespace lorimel
