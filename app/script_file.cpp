#include "script_file.h"

#include "session/script_file_sink.h"

#include <QFile>
#include <QString>

#include <stdexcept>
#include <string>
#include <system_error>

namespace lorimel {

bool writeScriptBytes(const QString& path, std::string_view bytes) {
    try {
        ScriptFileSink file(QFile::encodeName(path).toStdString());
        // A block at a time, so that a large script is not copied whole.
        constexpr std::size_t blockSize = 1 << 16;
        for (std::size_t start = 0; start < bytes.size(); start += blockSize)
            file.write(bytes.substr(start, blockSize));
        file.commit();
        return true;
    } catch (const std::exception&) {
        // The old file stays as it was; the window says only that the file cannot be written.
        return false;
    }
}

} // namespace lorimel
