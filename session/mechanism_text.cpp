#include "mechanism_text.h"

#include "model/mechanism_reader.h"
#include "model/reaction_reader.h"

namespace lorimel {

MechanismText readMechanismText(std::string_view content) {
    MechanismText text;
    text.lines = splitMechanismLines(content);
    if (isReactionFile(text.lines)) {
        ReactionMechanism reactions = readReactions(text.lines);
        text.format = MechanismFormat::Reactions;
        text.lines = std::move(reactions.lines);
        text.stateNames = std::move(reactions.formNames);
    }
    return text;
}

} // namespace lorimel
