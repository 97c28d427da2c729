#include "mode_commands.h"

#include "derive_command.h"
#include "stream_sink.h"

#include <system_error>

namespace lorimel::cli {

int scriptCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    // The script goes out as it is made, without its whole text in memory.
    StreamSink sink(out);
    try {
        writeChosenScript(options, mechanism.workspace, sink);
        sink.finish();
    } catch (const std::system_error& error) {
        return reportUnwritableOutput(err, error.code().value());
    }
    return exitSuccess;
}

} // namespace lorimel::cli
