#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lorimel {

// Raised for an output path that names something a file cannot be written into: a folder, a
// socket or a block device. what() says which.
class OutputFileRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes one output file, the path taken as the bytes the user gave. A regular file (or a name
// not yet taken) is written to a temporary file in the same folder, which replaces it only on
// commit(): until then, and whenever anything fails, the old file stays as it was and the
// temporary file is removed. A FIFO or a character device (/dev/null, a terminal, a pipe behind
// /dev/stdout) is written into as it is, with no temporary file, and never replaced.
//
// Every failing call raises std::system_error (generic category, the errno); the first failed
// write stops the writer: later writes raise again.
class OutputFile {
public:
    // Opens the output. Raises OutputFileRefused for a folder, socket or block device, and
    // std::system_error when the temporary file or the device cannot be opened.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Makes the bytes written the file's content: renames the temporary file over the target,
    // after flushing it to the disk when the target exists (so that a crash cannot cost the old
    // content); a new name is not waited for.
    void commit();

    // Whether the output is written as it is (a FIFO or character device), not replaced.
    bool streamed() const { return streamed_; }
    // The bytes the file system can still take for this file; the largest value when streamed.
    std::uint64_t spaceAvailable() const;

private:
    void discard() noexcept;
    void startWriteback();

    std::string path_;
    std::string temporaryPath_; // empty when streamed or once committed
    int descriptor_ = -1;
    bool streamed_ = false;
    bool replacing_ = false; // the target is a regular file that the output replaces
    bool failed_ = false;
    std::uint64_t written_ = 0;        // bytes written so far
    std::uint64_t writebackStart_ = 0; // the first byte not yet handed to the disk
};

} // namespace lorimel
