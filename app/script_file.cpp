#include "script_file.h"

#include "script_file_encoding.h"
#include "session/panel_texts.h"
#include "session/script_file_sink.h"

#include <QString>

#include <string>
#include <system_error>

namespace lorimel {

bool writeScriptFile(const QString& path, std::wstring_view text) {
    ScriptFileSink file(path);
    if (!file.open())
        return false;
    try {
        // A block at a time, so that a large script is not copied whole.
        constexpr std::size_t blockSize = 1 << 16;
        for (std::size_t start = 0; start < text.size(); start += blockSize)
            file.write(textBytes(text.substr(start, blockSize)));
    } catch (const std::system_error&) {
        file.cancel();
        return false;
    }
    return file.commit();
}

bool writeScriptBytes(const QString& path, std::string_view bytes) {
    ScriptFileSink file(path);
    if (!file.open())
        return false;
    constexpr std::size_t blockSize = 1 << 16;
    for (std::size_t start = 0; start < bytes.size(); start += blockSize)
        file.write(bytes.substr(start, blockSize));
    return file.commit();
}

} // namespace lorimel
