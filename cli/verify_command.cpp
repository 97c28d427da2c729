#include "verify_command.h"

#include "derive_command.h"
#include "expressions/verification/script_verification.h"

#include <cerrno>

namespace lorimel::cli {

int verifyCommand(const Workspace& workspace, const std::wstring& script, bool directed,
                  std::FILE* out, std::FILE* err) {
    // The script's characters are the bytes of its names and fixed ASCII pieces.
    std::string bytes;
    bytes.reserve(script.size());
    for (wchar_t c : script)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));

    const VerificationReport report = verifyScript(
        bytes, workspace.transitionList, static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    const std::string text = verificationText(report, directed);
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0)
        return reportUnwritableOutput(err, errno);
    return report.outcome == VerificationOutcome::Verified ? exitSuccess : exitFailure;
}

} // namespace lorimel::cli
