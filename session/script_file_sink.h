#pragma once

#include "expressions/byte_sink.h"

#include <QSaveFile>

#include <string>

class QString;

namespace lorimel {

// Saves a script as it is written, in the bytes writeScriptFile saves: each line feed becomes
// CR LF. The bytes go to a temporary file beside the target, which replaces the target only on
// commit: on any failure the old file stays as it was. A write that fails raises
// std::system_error (the errno of the failure, EIO where there is none), which stops the work.
class ScriptFileSink : public ByteSink {
public:
    explicit ScriptFileSink(const QString& path);

    bool open();
    void write(std::string_view block) override;
    // Replaces the target once every byte is written; false if any write failed or the file
    // cannot be closed and renamed.
    bool commit();
    // Drops what was written, leaving the target as it was.
    void cancel();

private:
    QSaveFile file_;
    std::string bytes_;
    bool failed_ = false;
};

} // namespace lorimel
