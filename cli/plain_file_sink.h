#pragma once

#include "expressions/byte_sink.h"

#include <QSaveFile>

class QString;

namespace lorimel::cli {

// Saves bytes as they are written, unchanged (the new forms end their lines with LF alone, and
// the term matrix is binary). The bytes go to a temporary file beside the target, which
// replaces the target only on commit: on any failure the old file stays as it was. A write that
// fails raises std::system_error with its errno.
class PlainFileSink : public ByteSink {
public:
    explicit PlainFileSink(const QString& path);

    bool open();
    void write(std::string_view block) override;
    // Replaces the target once every byte is written; false if any write failed.
    bool commit();
    // Drops what was written, leaving the target as it was.
    void cancel();

private:
    QSaveFile file_;
    bool failed_ = false;
};

} // namespace lorimel::cli
