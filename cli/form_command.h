#pragma once

#include "cli_options.h"
#include "opened_mechanism.h"

#include <cstdio>

namespace lorimel::cli {

// Writes the script of an opened mechanism in the language and shape of options.form (not the
// default one): to options.outputPath, bytes unchanged, or to `out`. The data shape writes its
// term matrix beside the output file, with the extension .terms. Reports problems on `err` and
// returns the exit status.
int formCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err);

} // namespace lorimel::cli
