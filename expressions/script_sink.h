#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace lorimel {

// Takes the expression script as it is written, in blocks. The script holds only character
// codes 0 to 255, so each byte of a block is the code of one character.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void write(std::string_view block) = 0;
};

// Passes the script on to a wide stream, each byte as the character of the same code.
class WideStreamSink : public ScriptSink {
public:
    explicit WideStreamSink(std::wostream& out) : out_(out) {}
    void write(std::string_view block) override;

private:
    std::wostream& out_;
    std::wstring wide_;
};

} // namespace lorimel
