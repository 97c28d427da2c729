#include "script_file_sink.h"

#include "saved_script_bytes.h"

#include <utility>

namespace lorimel {

ScriptFileSink::ScriptFileSink(std::string path) : file_(std::move(path)) {}

void ScriptFileSink::write(std::string_view block) {
    // A piece of a numerator holds no line feed: it goes to the file as it is, without a copy.
    if (block.find('\n') == std::string_view::npos) {
        file_.write(block);
        return;
    }
    bytes_.clear();
    appendSavedBytes(bytes_, block);
    file_.write(bytes_);
}

void ScriptFileSink::commit() {
    file_.commit();
}

} // namespace lorimel
