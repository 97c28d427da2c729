#include "script_file.h"

#include "script_file_sink.h"

#include <QString>

#include <algorithm>
#include <string>

namespace lorimel {

bool writeScriptFile(const QString& path, std::wstring_view text) {
    ScriptFileSink file(path);
    if (!file.open())
        return false;
    // The panel's characters as bytes, a block at a time; the script holds only codes 0 to 255.
    constexpr std::size_t blockSize = 1 << 16;
    std::string block;
    for (std::size_t start = 0; start < text.size(); start += blockSize) {
        const std::wstring_view part = text.substr(start, blockSize);
        block.resize(part.size());
        std::transform(part.begin(), part.end(), block.begin(), [](wchar_t c) {
            return static_cast<unsigned long>(c) > 0xFF ? '?' : static_cast<char>(c);
        });
        file.write(block);
    }
    return file.commit();
}

} // namespace lorimel
