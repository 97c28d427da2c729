/*
 * Hands bytes to stdio, whose buffering can delay a write failure until finish() flushes, so
 * finish() belongs after the last write.
 */
#include "stream_sink.h"

#include <cerrno>
#include <system_error>

namespace lorimel::cli {

namespace {

[[noreturn]] void fail() {
    // An errno of 0 would read as success, hence EIO.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
}

} // namespace

void StreamSink::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size())
        fail();
}

void StreamSink::finish() {
    if (std::fflush(out_) != 0)
        fail();
}

} // namespace lorimel::cli
