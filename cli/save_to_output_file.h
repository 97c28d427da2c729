#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace lorimel::cli {

// Runs `save`, which opens the output file(s), writes and commits them and returns the exit
// status. An OutputFile refusal or a failed system call on the way is reported on `err` as
// "Invalid Output File" for `path`, and the old file stays as it was. `path` is read only then,
// so a caller saving two files may point it at the one in hand as it goes.
int saveToOutputFile(const std::string& path, std::FILE* err, const std::function<int()>& save);

} // namespace lorimel::cli
