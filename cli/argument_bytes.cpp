/*
 * Carries command-line arguments through QString without losing bytes that are not valid UTF-8. On
 * the way in, valid sequences are decoded and any other byte becomes one lone low surrogate; on
 * the way back, those surrogates turn into their bytes again and the rest is encoded as UTF-8. The
 * round trip is exact because the decoder refuses encoded surrogates, so an escape can't be
 * confused with real text.
 */
#include "argument_bytes.h"

#include <cstring>

namespace lorimel::cli {

namespace {

constexpr char32_t escapedByteBase = 0xDC00; // U+DC80 .. U+DCFF hold the bytes 0x80 .. 0xFF

// The length of the valid UTF-8 sequence at `bytes` (at most `left` bytes), 0 if there is none;
// `code` receives its code point.
std::size_t utf8Sequence(const unsigned char* bytes, std::size_t left, char32_t& code) {
    const unsigned char lead = bytes[0];
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before the loop, so that a sequence cut off by the end of the argument is not read
    // past it.
    if (length > left)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Overlong forms must fail: C0 AF would give 0x2F and come back as one byte. So must ED B2 80,
    // which would give U+DC80 and come back as the single byte 80.
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

void appendUtf8(std::string& bytes, char32_t code) {
    auto byte = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (code < 0x80) {
        bytes += byte(code);
    } else if (code < 0x800) {
        bytes += byte(0xC0 | (code >> 6));
        bytes += byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += byte(0xE0 | (code >> 12));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    } else {
        bytes += byte(0xF0 | (code >> 18));
        bytes += byte(0x80 | ((code >> 12) & 0x3F));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    }
}

} // namespace

QStringList argumentsKeepingBytes(int argc, const char* const argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(argv[i]);
        const std::size_t size = std::strlen(argv[i]);
        QString argument;
        for (std::size_t at = 0; at < size;) {
            char32_t code = 0;
            std::size_t length = utf8Sequence(bytes + at, size - at, code);
            if (length == 0) {
                // Only bytes from 0x80 up get here, as ASCII always decodes. One byte is consumed,
                // so E2 82 41 gives U+DCE2, U+DC82 and then A.
                code = escapedByteBase + bytes[at];
                length = 1;
            }
            // QChar by QChar: Qt's UTF-32 conversion would turn the lone surrogates into U+FFFD.
            if (QChar::requiresSurrogates(code)) {
                argument += QChar(QChar::highSurrogate(code));
                argument += QChar(QChar::lowSurrogate(code));
            } else {
                argument += QChar(static_cast<char16_t>(code));
            }
            at += length;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

std::string argumentBytes(const QString& argument) {
    std::string bytes;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument[i].unicode();
        // Undoes the escape: U+DCE9 gives back E9. The low half of a real pair can lie in this
        // range too, but it is skipped together with its high half below.
        if (unit >= escapedByteBase + 0x80 && unit <= escapedByteBase + 0xFF) {
            bytes += static_cast<char>(static_cast<unsigned char>(unit - escapedByteBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < argument.size() &&
                   argument[i + 1].isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, argument[i + 1].unicode()));
            ++i;
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

} // namespace lorimel::cli
