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
    // A numerator is one line, often megabytes long: the bytes between line feeds are copied
    // as whole runs.
    while (!scriptBytes.empty()) {
        const std::size_t feed = scriptBytes.find('\n');
        if (feed == std::string_view::npos) {
            saved.append(scriptBytes);
            return;
        }
        saved.append(scriptBytes.substr(0, feed)).append("\r\n");
        scriptBytes.remove_prefix(feed + 1);
    }
}

std::string encodeScriptFile(std::wstring_view text) {
    std::string saved;
    saved.reserve(text.size() + text.size() / 16);
    appendSavedBytes(saved, textBytes(text));
    return saved;
}

} // namespace lorimel
