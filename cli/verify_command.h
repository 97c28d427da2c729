#pragma once

#include "model/workspace.h"

#include <cstdio>
#include <string>

namespace lorimel::cli {

// Checks the script derived for the workspace's model numerically and prints the report on
// `out`. Returns exitSuccess when every fraction matches the steady state, exitFailure otherwise.
int verifyCommand(const Workspace& workspace, const std::wstring& script, bool directed,
                  std::FILE* out, std::FILE* err);

} // namespace lorimel::cli
