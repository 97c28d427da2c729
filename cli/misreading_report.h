#pragma once

#include "opened_mechanism.h"

#include <cstdio>
#include <string_view>

namespace lorimel::cli {

// Each misreading of the file on `err`, one line each: "lorimel-cli: warning: FILE:LINE: ...".
// The outputs that take the file as it reads still run.
void warnAboutMisreadings(const OpenedMechanism& mechanism, std::FILE* err);

// For a derivation whose result would be wrong on a misread file (`mode`, e.g. "--rate-law"):
// when the file has misreadings, says each on `err` as an error, then that `mode` derives
// nothing, and returns true.
bool refuseMisreadFile(const OpenedMechanism& mechanism, std::string_view mode, std::FILE* err);

} // namespace lorimel::cli
