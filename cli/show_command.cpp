#include "mode_commands.h"

#include "derive_command.h"
#include "session/panel_texts.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace lorimel::cli {

namespace {

// Writes a panel text the way it would be copied out of the window: each character as the byte
// of its code. Returns false when the output cannot take it.
bool writeText(std::FILE* out, std::wstring_view text) {
    const std::string bytes = textBytes(text);
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
}

} // namespace

int showCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    std::wstring ran;
    try {
        if (options.shown == ShownText::Count)
            ran = runMechanismCount(mechanism.workspace);
        else if (options.shown == ShownText::Patterns)
            ran = runMechanismPatterns(mechanism.workspace).patterns;
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
    const OpenTexts& opened = mechanism.texts;
    const std::wstring& text = options.shown == ShownText::Input     ? opened.input
                               : options.shown == ShownText::Links   ? opened.links
                               : options.shown == ShownText::Kinetic ? opened.kinetic
                                                                     : ran;
    if (!writeText(out, text)) {
        report(err,
               std::string("lorimel-cli: cannot write the output: ") + std::strerror(errno) + "\n");
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
