#include "saved_script_bytes.h"

namespace lorimel {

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

} // namespace lorimel
