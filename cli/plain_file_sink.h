#pragma once

#include "expressions/byte_sink.h"
#include "session/output_file.h"

#include <string>
#include <utility>

namespace lorimel::cli {

// Saves bytes as they are written, unchanged (the new forms end their lines with LF alone, and
// the term matrix is binary), into an OutputFile: the target is replaced only on commit, and on
// any failure the old file stays as it was. Opening and writing raise as OutputFile does.
class PlainFileSink : public ByteSink {
public:
    explicit PlainFileSink(std::string path) : file_(std::move(path)) {}

    void write(std::string_view bytes) override { file_.write(bytes); }
    void commit() { file_.commit(); }

private:
    OutputFile file_;
};

} // namespace lorimel::cli
