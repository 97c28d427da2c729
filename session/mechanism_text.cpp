#include "mechanism_text.h"

#include "model/mechanism_reader.h"
#include "model/reaction_reader.h"
#include "sbml/sbml_model.h"

#include <utility>

namespace lorimel {

MechanismText readMechanismText(std::string_view content) {
    MechanismText text;
    if (looksLikeSbml(content)) {
        SbmlMechanism mechanism = readSbml(content);
        text.format = MechanismFormat::Sbml;
        text.lines = std::move(mechanism.lines);
        text.stateNames = std::move(mechanism.stateNames);
        return text;
    }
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
