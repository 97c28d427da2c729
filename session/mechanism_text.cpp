#include "mechanism_text.h"

#include "model/mechanism_reader.h"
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
    return text;
}

} // namespace lorimel
