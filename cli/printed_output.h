#pragma once

#include "cli_options.h"
#include "expressions/byte_sink.h"

#include <cstdio>
#include <functional>

namespace lorimel::cli {

// Writes a text that is printed on `out`, or with -o saved to that file in the same bytes,
// replacing it only once it is whole. `write` hands the bytes to the sink it is given. A stream
// or file that cannot take them is reported on `err`; returns exitSuccess or exitFailure.
int writePrintedOutput(const CliOptions& options, std::FILE* out, std::FILE* err,
                       const std::function<void(ByteSink&)>& write);

} // namespace lorimel::cli
