#include "mechanism_text.h"

#include "model/mechanism_reader.h"

namespace lorimel {

MechanismText readMechanismText(std::string_view content) {
    MechanismText text;
    text.lines = splitMechanismLines(content);
    return text;
}

} // namespace lorimel
