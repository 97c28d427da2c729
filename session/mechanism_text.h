#pragma once

#include "model/line_error.h"
#include "model/reaction_step.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// The formats a mechanism file may be written in.
enum class MechanismFormat {
    Numbered, // one transition per line: from-state, to-state, rate field
    // one step per line, `E + A <=> EA : k1 k2`, read by readReactions (model/reaction_reader.h);
    // recognised by isReactionFile, which no numbered file that reads meets
    Reactions,
    // an SBML document of mass-action steps between enzyme forms, read by readSbml
    // (sbml/sbml_model.h)
    Sbml,
};

// A mechanism file's content as the numbered lines that Open reads, with what the file says
// beyond them.
struct MechanismText {
    MechanismFormat format = MechanismFormat::Numbered;
    // The numbered file's lines: its own, split as the window splits them.
    std::vector<std::string> lines;
    // The name of each state 1..n by state - 1, where the format names them; else empty.
    std::vector<std::string> stateNames;
    // The steps, where the format keeps them (reactions, SBML), over `lines`; else empty.
    std::vector<ReactionStep> steps;
};

// Recognises the format of `content` and reads it into numbered lines. A file of no other
// format reads as a numbered one, exactly as the window reads it. Raises a LineFault (with the
// file's own line) for a file of another format that it rejects: a reaction file's
// InvalidReactionLine.
MechanismText readMechanismText(std::string_view content);

// The reason to give for `fault`, raised where `text`'s numbered lines were read. A file whose
// first line that is not empty begins as a numbered line (with a state number), or that has no
// such line, keeps the fault's reason; one that does not is of neither format, and the reason
// adds what each format expects. A step among
// numbered lines is told that a file holds one format.
std::string lineFaultReason(const LineFault& fault, const MechanismText& text);

} // namespace lorimel
