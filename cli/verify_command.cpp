#include "mode_commands.h"

#include "derive_command.h"
#include "expressions/verification/script_verification.h"
#include "session/directed_session.h"
#include "session/panel_texts.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace lorimel::cli {

int verifyCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    Workspace& workspace = mechanism.workspace;
    std::wstring script;
    try {
        script = options.directed ? directedScript(workspace) : runMechanism(workspace).script;
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
    // The script's characters are the bytes of its names and fixed ASCII pieces.
    const VerificationReport report =
        verifyScript(textBytes(script), workspace.transitionList,
                     static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    const std::string text = verificationText(report, options.directed);
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0) {
        std::fprintf(err, "lorimel-cli: cannot write the output: %s\n", std::strerror(errno));
        return exitFailure;
    }
    return report.outcome == VerificationOutcome::Verified ? exitSuccess : exitFailure;
}

} // namespace lorimel::cli
