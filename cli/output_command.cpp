#include "mode_commands.h"

#include "derive_command.h"
#include "session/script_file_sink.h"

#include <new>
#include <system_error>

namespace lorimel::cli {

int outputCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err) {
    const std::string cannotWrite =
        "Invalid Output File\nlorimel-cli: cannot write \"" + local(*options.outputPath) + "\"\n";
    ScriptFileSink saved(*options.outputPath);
    if (!saved.open()) {
        report(err, cannotWrite);
        return exitFailure;
    }
    try {
        writeChosenScript(options, mechanism.workspace, saved);
    } catch (const std::bad_alloc& error) {
        saved.cancel();
        return notEnoughMemory(mechanism, error, err);
    } catch (const std::system_error&) {
        // The write failed (a full disk): the work stopped there; the old file stays.
        saved.cancel();
        report(err, cannotWrite);
        return exitFailure;
    }
    if (!saved.commit()) {
        report(err, cannotWrite);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
