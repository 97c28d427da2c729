/*
 * Streams the chosen script to `out`, with the optional balance lines worked in by
 * writeWithBalance.
 */
#include "mode_commands.h"

#include "derive_command.h"
#include "detailed_balance.h"
#include "stream_sink.h"

#include <optional>
#include <system_error>

namespace lorimel::cli {

int scriptCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    std::optional<BalanceLines> balance;
    // Settled before the sink is used, so a failure here leaves `out` without a partial script.
    if (const int status = balanceLines(options, mechanism, BalancedOutput::Script, balance, err);
        status != exitSuccess)
        return status;
    // The script goes out as it is made, without its whole text in memory.
    StreamSink sink(out);
    try {
        writeWithBalance(balance, sink, [&](ByteSink& script) {
            writeChosenScript(options, mechanism.workspace, script);
        });
        // Kept inside the try so that a system_error raised while finishing is reported like one
        // raised during writing.
        sink.finish();
    } catch (const std::system_error& error) {
        return reportUnwritableOutput(err, error.code().value());
    }
    return exitSuccess;
}

} // namespace lorimel::cli
