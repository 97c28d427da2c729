/*
 * Passes blocks of bytes on to a file that open() must have opened, until commit() or cancel()
 * ends the work. A failed write is remembered as well as thrown, so commit() gives the file up
 * even when a caller has swallowed the exception.
 */
#include "plain_file_sink.h"

#include <QString>

#include <cerrno>
#include <system_error>

namespace lorimel::cli {

PlainFileSink::PlainFileSink(const QString& path) : file_(path) {}

bool PlainFileSink::open() {
    // Unbuffered, so that every write reports what it wrote.
    return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void PlainFileSink::write(std::string_view block) {
    const char* data = block.data();
    auto left = static_cast<qint64>(block.size());
    while (left > 0) {
        // Cleared so that an error left by an earlier call is not reported for this write; if it
        // is still 0 after a failure, EIO is reported.
        errno = 0;
        const qint64 written = file_.write(data, left);
        if (written <= 0) {
            failed_ = true;
            throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                                    "cannot write " + file_.fileName().toStdString());
        }
        // A write may take part of the block: when 60 of 100 bytes went out, the next round offers
        // the other 40.
        data += written;
        left -= written;
    }
}

bool PlainFileSink::commit() {
    if (failed_ || !file_.flush()) {
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

void PlainFileSink::cancel() {
    file_.cancelWriting();
}

} // namespace lorimel::cli
