#include "mode_commands.h"

#include "derive_command.h"
#include "session/panel_texts.h"

#include <cerrno>
#include <system_error>

namespace lorimel::cli {

namespace {

void writeBytes(std::FILE* out, std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        throw std::system_error(errno, std::generic_category());
}

// Writes a panel text the way it would be copied out of the window: each character as the byte
// of its code, a block at a time, so that a large text is not copied whole. Raises
// std::system_error when the output cannot take it.
void writeText(std::FILE* out, std::wstring_view text) {
    constexpr std::size_t blockSize = 1 << 16;
    for (std::size_t start = 0; start < text.size(); start += blockSize)
        writeBytes(out, textBytes(text.substr(start, blockSize)));
}

} // namespace

int showCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    const OpenTexts& opened = mechanism.texts;
    try {
        switch (options.shown) {
        case ShownText::Input:
            writeText(out, opened.input);
            break;
        case ShownText::Links:
            writeText(out, opened.links);
            break;
        case ShownText::Kinetic:
            writeText(out, opened.kinetic);
            break;
        case ShownText::Count:
            writeText(out, runMechanismCount(mechanism.workspace));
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
