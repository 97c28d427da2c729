#pragma once

#include "expressions/byte_sink.h"

#include <cstdio>
#include <string_view>

namespace lorimel::cli {

// Prints bytes on a standard stream as they are made, unchanged. A write that fails raises
// std::system_error with its errno, which stops the work.
class StreamSink : public ByteSink {
public:
    explicit StreamSink(std::FILE* out) : out_(out) {}
    void write(std::string_view bytes) override;
    // Hands on what the stream still holds; raises like write.
    void finish();

private:
    std::FILE* out_;
};

} // namespace lorimel::cli
