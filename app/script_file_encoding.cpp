#include "script_file_encoding.h"

namespace lorimel {

void appendSavedBytes(std::string& saved, std::string_view scriptBytes) {
    for (char c : scriptBytes) {
        if (c == '\n')
            saved.push_back('\r');
        saved.push_back(c);
    }
}

std::string encodeScriptFile(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            bytes.push_back('\r');
        bytes.push_back(static_cast<unsigned long>(c) > 0xFF ? '?' : static_cast<char>(c));
    }
    return bytes;
}

} // namespace lorimel
