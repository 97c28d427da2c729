#pragma once

#include "cli_options.h"
#include "opened_mechanism.h"

#include <cstdio>

namespace lorimel::cli {

// The modes of lorimel-cli, one function each, in files of their own (<mode>_command.cpp).
// Each works on a mechanism that deriveCommand has opened (and, where the mode runs, checked
// with requireModel), reports problems on `err` and returns the exit status.

// --show input, links, kinetic, count or patterns: the text of that panel on `out`.
int showCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err);

// The script (default or --directed) on `out`, as it is made.
int scriptCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err);

// -o FILE: the script saved as the window's Save saves it, replacing FILE only once it is whole.
int outputCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err);

// --verify: the script checked numerically against the steady state; the report on `out`.
int verifyCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err);

// The script of the chosen route, handed to `sink` as it is made.
void writeChosenScript(const CliOptions& options, Workspace& workspace, ScriptSink& sink);

} // namespace lorimel::cli
