#pragma once

#include "line_error.h"
#include "reaction_step.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A mechanism written as reactions, one step a line:
//
//   # ordered bi-bi
//   E + A <=> EA    : k1 k2
//   EA + B <=> EAB  : k3 k4
//   EAB -> E + P    : k5
//
// `<=>` is a step both ways with its forward and reverse rate constants, `->` one way with one.
// A ligand may carry a stoichiometric number from 1 to 99 (`2 A`). `#` begins a comment; blank
// lines and spacing are free. Every side of a step holds exactly one enzyme form. The first species
// of the file is the free enzyme and the forms follow from it step by step; a line `enzyme: E EA
// EAB` names them where the steps leave a choice.

// The reaction file as the numbered lines that state the same mechanism.
struct ReactionMechanism {
    // One transition a line, `FROM TO RATE`: the forms numbered in order of first appearance in
    // the file, the rate field the constant times the ligands the transition consumes, each as
    // often as its stoichiometric number (`k1*A*A`).
    std::vector<std::string> lines;
    // The name of state s at formNames[s - 1].
    std::vector<std::string> formNames;
    // The file's steps in file order, each with the lines it became.
    std::vector<ReactionStep> steps;
};

// A line of a reaction file that is wrong; carries its line and the reason.
class InvalidReactionLine : public std::invalid_argument, public LineFault {
public:
    InvalidReactionLine(std::size_t lineNumber, const std::string& reason)
        : std::invalid_argument("line " + std::to_string(lineNumber) + ": " + reason),
          LineFault(lineNumber, reason) {}
};

// Whether `lines` (a file split by splitMechanismLines) are a reaction file: its first line that
// is neither blank nor a comment holds `<=>`, `->` or starts with `enzyme:`, and its first two
// space-separated fields do not both begin with a number. Every line of a numbered file that
// reads begins with two numbers, so no numbered file that reads is taken for reactions.
bool isReactionFile(const std::vector<std::string>& lines);

// What each format expects of a line, for the message about a line that reads as neither.
std::string_view formatsExpected();

// Whether `line` begins as a numbered line does, with a state number, once a byte-order mark
// (a misreading that a numbered file's message explains) is discounted.
bool beginsAsNumberedLine(std::string_view line);

// Reads the reaction file split into `lines` (line i + 1 of the file at index i). Raises
// InvalidReactionLine for the first fault: a line that is neither a step nor an `enzyme:` line, a
// wrong number of rate constants, a side with no enzyme form or two, forms the steps leave
// ambiguous, a form no step connects to the free enzyme, a rate constant that two transitions
// with different ligands share. Raises MemoryBudgetExceeded when the numbered lines would pass
// the memory budget of a mechanism file (mechanismFileByteLimit).
ReactionMechanism readReactions(const std::vector<std::string>& lines);

} // namespace lorimel
