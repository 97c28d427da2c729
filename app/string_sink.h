#pragma once

#include "expressions/script_sink.h"

#include <string>
#include <string_view>

namespace lorimel {

// Appends the script's bytes to a string, as the window's panels hold them.
class StringSink : public ScriptSink {
public:
    explicit StringSink(std::string& bytes) : bytes_(bytes) {}
    void write(std::string_view block) override { bytes_.append(block); }

private:
    std::string& bytes_;
};

} // namespace lorimel
