#include "script_file.h"

#include "script_file_encoding.h"

#include <QSaveFile>
#include <QString>

namespace lorimel {

bool writeScriptFile(const QString& path, std::wstring_view text) {
    const std::string bytes = encodeScriptFile(text);
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file at once and reports what it wrote: a
    // buffered QFileDevice flushes at commit() and takes a short write there for success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short write (a full disk) is not an error by itself: count what was written.
    const char* data = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            file.cancelWriting();
            return false;
        }
        data += written;
        left -= written;
    }
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace lorimel
