/*
 * Turns mechanism files of three formats into numbered lines, and words the reason for a fault
 * raised over those lines. The SBML test looks at the raw content, the reaction test at the split
 * lines, and what neither takes stays numbered. lineFaultReason depends on the format and lines
 * recorded by that reading.
 */
#include "mechanism_text.h"

#include "model/mechanism_reader.h"
#include "model/reaction_reader.h"
#include "sbml/sbml_model.h"

#include <algorithm>
#include <utility>

namespace lorimel {

MechanismText readMechanismText(std::string_view content) {
    MechanismText text;
    if (looksLikeSbml(content)) {
        SbmlMechanism mechanism = readSbml(content);
        text.format = MechanismFormat::Sbml;
        text.lines = std::move(mechanism.lines);
        text.stateNames = std::move(mechanism.stateNames);
        text.steps = std::move(mechanism.steps);
        return text;
    }
    text.lines = splitMechanismLines(content);
    if (isReactionFile(text.lines)) {
        ReactionMechanism reactions = readReactions(text.lines);
        text.format = MechanismFormat::Reactions;
        // The file's own lines have been read by now, so the numbered ones can take their place.
        text.lines = std::move(reactions.lines);
        text.stateNames = std::move(reactions.formNames);
        text.steps = std::move(reactions.steps);
    }
    return text;
}

std::string lineFaultReason(const LineFault& fault, const MechanismText& text) {
    const std::size_t index = fault.lineNumber() - 1;
    if (text.format != MechanismFormat::Numbered || index >= text.lines.size())
        return fault.reason();
    // A list of one line makes isReactionFile judge the faulty line by itself.
    if (isReactionFile({text.lines[index]}))
        return fault.reason() + ": the line is a step of a reaction file, but the file's first "
                                "line is a numbered one, and a file holds lines of one format";
    // A file that begins as numbered lines is one with a wrong line, and one of empty lines
    // alone is of no format: both keep the numbered format's reason.
    const auto first = std::find_if(text.lines.begin(), text.lines.end(),
                                    [](const std::string& line) { return !line.empty(); });
    if (first == text.lines.end() || beginsAsNumberedLine(*first))
        return fault.reason();
    return fault.reason() +
           ", and the line is no step of a reaction file either: " + std::string(formatsExpected());
}

} // namespace lorimel
