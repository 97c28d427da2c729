#pragma once

#include "cli_options.h"
#include "model/workspace.h"

#include <cstdio>
#include <string>

namespace lorimel::cli {

// --rate-law STEP: the rate law of the opened mechanism as RateLaw(K, C) on `out`, or with
// --verify its numerical check. A malformed rate field is "Invalid Input File" with its line
// (exit 1); a STEP that does not fit the mechanism is a usage error (exit 2); nothing is
// written on `out` then. `name` is the file's path as messages give it.
int rateLawCommand(const CliOptions& options, const Workspace& workspace, const std::string& name,
                   std::FILE* out, std::FILE* err);

} // namespace lorimel::cli
