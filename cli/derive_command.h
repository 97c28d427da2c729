#pragma once

#include "cli_options.h"

#include <cstdio>
#include <string>

namespace lorimel::cli {

// Exit statuses of lorimel-cli.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1; // the file, the mechanism or the output is at fault

// Opens the mechanism and hands it to the function of the chosen mode (mode_commands.h,
// form_command.h), as the window's Open, Run and Save would. Reports problems on `err` and
// returns the exit status.
int deriveCommand(const CliOptions& options, std::FILE* out, std::FILE* err);

// Says on `err` that standard output cannot be written, and why (errno `error`); returns
// exitFailure.
int reportUnwritableOutput(std::FILE* err, int error);

// Says on `err` that the output file at `path` (its bytes) cannot be written, and why; returns
// exitFailure.
int reportInvalidOutputFile(std::FILE* err, const std::string& path, const std::string& reason);

} // namespace lorimel::cli
