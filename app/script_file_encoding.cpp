#include "script_file_encoding.h"

#include <algorithm>

namespace lorimel {

std::string textBytes(std::wstring_view text) {
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), [](wchar_t c) {
        return static_cast<unsigned long>(c) > 0xFF ? '?' : static_cast<char>(c);
    });
    return bytes;
}

void appendSavedBytes(std::string& saved, std::string_view scriptBytes) {
    for (char c : scriptBytes) {
        if (c == '\n')
            saved.push_back('\r');
        saved.push_back(c);
    }
}

std::string encodeScriptFile(std::wstring_view text) {
    std::string saved;
    saved.reserve(text.size() + text.size() / 16);
    appendSavedBytes(saved, textBytes(text));
    return saved;
}

} // namespace lorimel
