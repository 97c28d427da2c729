#pragma once

#include <QString>

#include <optional>
#include <string>

namespace lorimel {

// A file the viewer reads (a mechanism, a values file, a table of rates), within the memory
// budget of a mechanism file; nothing, with `error` saying why, where it cannot be read.
std::optional<std::string> readViewedFile(const QString& path, QString& error);

} // namespace lorimel
