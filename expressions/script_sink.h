#pragma once

#include <string_view>

namespace lorimel {

// Takes the expression script as it is written, in blocks. The script holds only character
// codes 0 to 255, so each byte of a block is the code of one character.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void write(std::string_view block) = 0;
};

} // namespace lorimel
