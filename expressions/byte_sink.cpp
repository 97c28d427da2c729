/*
 * Widens each block of bytes in a reused buffer, then writes it to the wide stream.
 */
#include "byte_sink.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <system_error>

namespace lorimel {

void WideStreamSink::write(std::string_view bytes) {
    wide_.resize(bytes.size());
    // Where char is signed, byte 0xE9 is -23; the unsigned char step makes it 233.
    std::transform(bytes.begin(), bytes.end(), wide_.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    if (!out_.write(wide_.data(), static_cast<std::streamsize>(wide_.size())))
        throw std::system_error(EIO, std::generic_category(), "cannot write the text stream");
}

} // namespace lorimel
