#include "script_file_sink.h"

#include "saved_script_bytes.h"

#include <utility>

namespace lorimel {

ScriptFileSink::ScriptFileSink(std::string path) : file_(std::move(path)) {}

void ScriptFileSink::write(std::string_view block) {
    bytes_.clear();
    appendSavedBytes(bytes_, block);
    file_.write(bytes_);
}

void ScriptFileSink::commit() {
    file_.commit();
}

} // namespace lorimel
