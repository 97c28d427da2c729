#include "script_file_sink.h"

#include "saved_script_bytes.h"

#include <QString>

#include <cerrno>
#include <system_error>

namespace lorimel {

ScriptFileSink::ScriptFileSink(const QString& path) : file_(path) {}

bool ScriptFileSink::open() {
    // Unbuffered, so that every write reaches the file at once and reports what it wrote: a
    // buffered QFileDevice flushes at commit() and takes a short write there for success.
    return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void ScriptFileSink::write(std::string_view block) {
    if (failed_)
        return;
    // A piece of a numerator holds no line feed: it goes to the file as it is, without a copy.
    std::string_view saved = block;
    if (block.find('\n') != std::string_view::npos) {
        bytes_.clear();
        appendSavedBytes(bytes_, block);
        saved = bytes_;
    }
    // A short write (a full disk) is not an error by itself: count what was written.
    const char* data = saved.data();
    auto left = static_cast<qint64>(saved.size());
    while (left > 0) {
        errno = 0;
        const qint64 written = file_.write(data, left);
        if (written <= 0) {
            failed_ = true;
            const int error = errno != 0 ? errno : EIO;
            throw std::system_error(error, std::generic_category(),
                                    "cannot write " + file_.fileName().toStdString());
        }
        data += written;
        left -= written;
    }
}

bool ScriptFileSink::commit() {
    if (failed_ || !file_.flush()) {
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

void ScriptFileSink::cancel() {
    file_.cancelWriting();
}

} // namespace lorimel
