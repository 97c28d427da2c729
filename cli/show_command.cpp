#include "mode_commands.h"

#include "derive_command.h"
#include "session/panel_texts.h"

#include <cerrno>
#include <system_error>

namespace lorimel::cli {

namespace {

// Writes a panel text's bytes, as they would be copied out of the window. Raises
// std::system_error when the output cannot take them.
void writeBytes(std::FILE* out, std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        throw std::system_error(errno, std::generic_category());
}

} // namespace

int showCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    const OpenTexts& opened = mechanism.texts;
    try {
        switch (options.shown) {
        case ShownText::Input:
            writeBytes(out, opened.input);
            break;
        case ShownText::Links:
            writeBytes(out, opened.links);
            break;
        case ShownText::Kinetic:
            writeBytes(out, opened.kinetic);
            break;
        case ShownText::Count:
            writeBytes(out, runMechanismCount(mechanism.workspace));
            break;
        case ShownText::Patterns: {
            // Printed as it is made: the text of millions of patterns is many times their list.
            runMechanismCount(mechanism.workspace);
            const PatternGenerator& generator = mechanism.workspace.patternGenerator;
            writePatternText(generator.patternCount(), generator.patterns(),
                             [&](std::string_view bytes) { writeBytes(out, bytes); });
            break;
        }
        case ShownText::Script:
            break;
        }
        if (std::fflush(out) != 0)
            throw std::system_error(errno, std::generic_category());
    } catch (const std::system_error& error) {
        return reportUnwritableOutput(err, error.code().value());
    }
    return exitSuccess;
}

} // namespace lorimel::cli
