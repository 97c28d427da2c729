/*
 * Passes the bytes of the caller's `write` to a file sink when -o is given, otherwise to a stream
 * sink on `out`.
 */
#include "printed_output.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "plain_file_sink.h"
#include "save_to_output_file.h"
#include "stream_sink.h"

#include <string>
#include <system_error>

namespace lorimel::cli {

int writePrintedOutput(const CliOptions& options, std::FILE* out, std::FILE* err,
                       const std::function<void(ByteSink&)>& write) {
    if (options.outputPath) {
        const std::string path = argumentBytes(*options.outputPath);
        return saveToOutputFile(path, err, [&] {
            PlainFileSink file(path);
            write(file);
            // Reached only if `write` returned normally, so an exception midway leaves the old
            // file in place.
            file.commit();
            return exitSuccess;
        });
    }
    StreamSink sink(out);
    // Only system_error is handled here; a bad_alloc from `write` goes on to the caller.
    try {
        write(sink);
        sink.finish();
    } catch (const std::system_error& error) {
        return reportUnwritableOutput(err, error.code().value());
    }
    return exitSuccess;
}

} // namespace lorimel::cli
