/*
 * Turns wide text into the bytes of a saved script through textBytes and appendSavedBytes.
 */
#include "script_file_encoding.h"

#include "session/saved_script_bytes.h"
#include "window_text.h"

namespace lorimel {

std::string encodeScriptFile(std::wstring_view text) {
    std::string saved;
    // The extra sixteenth is room for the CRs added at line feeds.
    saved.reserve(text.size() + text.size() / 16);
    appendSavedBytes(saved, textBytes(text));
    return saved;
}

} // namespace lorimel
