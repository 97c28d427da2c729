/*
 * Derives the mechanism's script in its directed or plain form, checks it against the workspace's
 * transitions and the size of its kinetic matrix, prints the report, and turns the outcome into
 * the exit status.
 */
#include "mode_commands.h"

#include "derive_command.h"
#include "printed_output.h"
#include "session/directed_session.h"
#include "verification/script_verification.h"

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
    // A failed write returns its own status ahead of the verdict, so exitSuccess means both a
    // written report and a verified script.
    if (const int written =
            writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(text); });
        written != exitSuccess)
        return written;
    return report.outcome == VerificationOutcome::Verified ? exitSuccess : exitFailure;
}

} // namespace lorimel::cli
