/*
 * Saves the mechanism's script to the file of -o. The balance lines are made first, so a failure
 * there ends the command before the output file is opened. Then the script's least size is held
 * against the free space, the script is streamed into the sink, and a commit at the end puts it in
 * place.
 */
#include "mode_commands.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "detailed_balance.h"
#include "save_to_output_file.h"
#include "session/script_estimate.h"
#include "session/script_file_sink.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lorimel::cli {

int outputCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err) {
    std::optional<BalanceLines> balance;
    if (const int status = balanceLines(options, mechanism, BalancedOutput::Script, balance, err);
        status != exitSuccess)
        return status;
    const std::string path = argumentBytes(*options.outputPath);
    return saveToOutputFile(path, err, [&] {
        ScriptFileSink saved(path);
        // Where the trees can be counted, a script the disk cannot hold is refused before any
        // of it is made.
        const std::optional<ScriptSize> size = options.directed
                                                   ? leastDirectedScriptSize(mechanism.workspace)
                                                   : leastScriptSize(mechanism.workspace);
        const std::uint64_t free = saved.file().spaceAvailable();
        // Without an estimate the script is simply tried. A least size equal to the free space
        // still passes: with 4096 bytes free, 4096 goes on and 4097 is refused.
        if (size && size->bytes > static_cast<long double>(free))
            return reportInvalidOutputFile(
                err, path,
                "the script of the mechanism's " + size->trees + " " + size->kind +
                    " takes at least " + std::to_string(static_cast<std::uint64_t>(size->bytes)) +
                    " bytes, and the file system has " + std::to_string(free) + " bytes free");
        // The first write that fails raises, and the work stops there.
        writeWithBalance(balance, saved, [&](ByteSink& script) {
            writeChosenScript(options, mechanism.workspace, script);
        });
        // Reached only once the whole script is written; the refusal above returns without it, so
        // FILE is not replaced.
        saved.commit();
        return exitSuccess;
    });
}

} // namespace lorimel::cli
