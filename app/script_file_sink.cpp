/*
 * Writes a script to a file block by block, with a CR put before each line feed. The calls go in
 * the order open, write for each block, then commit or cancel. A failed write is remembered in
 * failed_, so that later blocks are dropped and commit gives up the file and returns false.
 */
#include "script_file_sink.h"

#include <QString>

namespace lorimel {

ScriptFileSink::ScriptFileSink(const QString& path) : file_(path) {}

bool ScriptFileSink::open() { return file_.open(QIODevice::WriteOnly); }

void ScriptFileSink::write(std::string_view block) {
    if (failed_)
        return;
    bytes_.clear();
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t lineFeed = block.find('\n', start);
        if (lineFeed == std::string_view::npos) {
            bytes_.append(block.substr(start));
            break;
        }
        bytes_.append(block.substr(start, lineFeed - start));
        // A CR that is already there stays: "a\r\nb" becomes "a\r\r\nb".
        bytes_ += "\r\n";
        start = lineFeed + 1;
    }
    // A short write (a full disk) is not an error by itself: count what was written.
    const char* data = bytes_.data();
    auto left = static_cast<qint64>(bytes_.size());
    while (left > 0) {
        const qint64 written = file_.write(data, left);
        // Zero counts as a failure too, since `left` would not shrink and the loop would not end.
        if (written <= 0) {
            failed_ = true;
            return;
        }
        data += written;
        left -= written;
    }
}

bool ScriptFileSink::commit() {
    if (failed_) {
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

void ScriptFileSink::cancel() { file_.cancelWriting(); }

} // namespace lorimel
