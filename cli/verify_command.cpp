#include "mode_commands.h"

#include "derive_command.h"
#include "session/directed_session.h"
#include "verification/script_verification.h"

#include <cerrno>

namespace lorimel::cli {

int verifyCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    Workspace& workspace = mechanism.workspace;
    const std::string script =
        options.directed ? directedScript(workspace) : runMechanism(workspace).script;
    const VerificationReport report =
        verifyScript(script, workspace.transitionList,
                     static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    const std::string text = verificationText(report, options.directed);
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0)
        return reportUnwritableOutput(err, errno);
    return report.outcome == VerificationOutcome::Verified ? exitSuccess : exitFailure;
}

} // namespace lorimel::cli
