#include "mode_commands.h"

#include "derive_command.h"
#include "printed_output.h"
#include "session/panel_texts.h"

namespace lorimel::cli {

namespace {

// Writes `input` (lines ended by CR LF, none holding LF) with LF line ends.
void writeMechanismLines(std::string_view input, ByteSink& sink) {
    std::string text;
    text.reserve(input.size());
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = input.find("\r\n", start);
        text.append(input.substr(start, end - start)).push_back('\n');
        start = end + 2;
    }
    sink.write(text);
}

} // namespace

int showCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    // The bytes of a panel text, as they would be copied out of the window.
    return writePrintedOutput(options, out, err, [&](ByteSink& sink) {
        const OpenTexts& opened = mechanism.texts;
        switch (options.shown) {
        case ShownText::Input:
            sink.write(opened.input);
            break;
        case ShownText::Links:
            sink.write(opened.links);
            break;
        case ShownText::Kinetic:
            sink.write(opened.kinetic);
            break;
        case ShownText::Count:
            sink.write(runMechanismCount(mechanism.workspace));
            break;
        case ShownText::Patterns: {
            // Written as it is made: the text of millions of patterns is many times their list.
            runMechanismCount(mechanism.workspace);
            const PatternGenerator& generator = mechanism.workspace.patternGenerator;
            writePatternText(generator.patternCount(), generator.patterns(),
                             [&](std::string_view bytes) { sink.write(bytes); });
            break;
        }
        case ShownText::Mechanism:
            // The Input panel's lines, each ended by LF as a file the window opens.
            writeMechanismLines(opened.input, sink);
            break;
        case ShownText::Script:
            break;
        }
    });
}

} // namespace lorimel::cli
