#pragma once

#include "expressions/byte_sink.h"
#include "session/output_file.h"

#include <string>

namespace lorimel {

// Saves a script as it is written, in the saved form of appendSavedBytes: each line feed
// becomes CR LF. The bytes go to an OutputFile, which replaces the target only on commit: on
// any failure the old file stays as it was. A write that fails raises std::system_error (the
// errno of the failure), which stops the work.
class ScriptFileSink : public ByteSink {
public:
    // Opens `path`, the bytes of the file name; raises as OutputFile does.
    explicit ScriptFileSink(std::string path);

    // Raises std::system_error when the bytes cannot be written: the first failure stops the
    // work that writes them.
    void write(std::string_view block) override;
    // Replaces the target once every byte is written; raises std::system_error otherwise.
    void commit();

    const OutputFile& file() const { return file_; }

private:
    OutputFile file_;
    std::string bytes_;
};

} // namespace lorimel
