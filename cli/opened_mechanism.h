#pragma once

#include "model/misreading.h"
#include "model/reaction_step.h"
#include "session/mechanism_session.h"
#include "session/workspace.h"

#include <QString>

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace lorimel::cli {

// The mechanism a mode works on, opened as the window's Open opens it.
struct OpenedMechanism {
    std::string name; // the file's path: the bytes the user gave, as the messages show them
    Workspace workspace;
    OpenTexts texts;
    // Where the file reads otherwise than it is written: warned about, or refused by the
    // derivations whose result it would make wrong.
    Misreadings misreadings;
    // The name of each state 1..n by state - 1, where the file names them (reactions, SBML);
    // else empty.
    std::vector<std::string> stateNames;
    // The file's steps over the numbered lines, where its format keeps them; else empty.
    std::vector<ReactionStep> steps;
};

// Reads, parses and lays out the mechanism file, `path` being an argument of
// argumentsKeepingBytes (the bytes of the name). On a fault it says what is wrong on `err`
// ("Invalid Input File" with the line, or the file that cannot be read) and returns nothing;
// memory that runs out raises std::bad_alloc. The messages of its own name `program`.
std::optional<OpenedMechanism> openMechanismFile(const QString& path, std::FILE* err,
                                                 const char* program = "lorimel-cli");

// Whether the mechanism has a state to run on; says "No File Selected" on `err` when not.
bool requireModel(const OpenedMechanism& mechanism, std::FILE* err);

// Says "Not Enough Memory" with what was too large on `err`; returns exitFailure.
int notEnoughMemory(const OpenedMechanism& mechanism, const std::bad_alloc& error, std::FILE* err);

// Writes `text` to `err` at once.
void report(std::FILE* err, const std::string& text);

// A path or a message of Qt's in the local encoding.
std::string local(const QString& text);

} // namespace lorimel::cli
