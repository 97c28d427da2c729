#pragma once

#include <string_view>

class QString;

namespace lorimel {

// Saves a script given as bytes, each byte the code of one character, in the saved form of
// appendSavedBytes (each line feed as CR LF). The bytes go to a temporary file beside the
// target, which replaces the target only once every byte is written and the file closed: on any
// failure the old file stays as it was. Returns whether the file was saved.
bool writeScriptBytes(const QString& path, std::string_view bytes);

} // namespace lorimel
