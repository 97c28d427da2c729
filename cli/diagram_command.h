#pragma once

#include "cli_options.h"

#include <cstdio>

namespace lorimel::cli {

// --diagram OUT: the diagram of the mechanism laid out by Graphviz and written to OUT in the
// format of its extension, replacing OUT only once the whole file is written. Reports problems
// on `err` and returns the exit status.
int diagramCommand(const CliOptions& options, std::FILE* err);

} // namespace lorimel::cli
