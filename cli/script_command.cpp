#include "mode_commands.h"

#include "derive_command.h"

#include <cerrno>
#include <system_error>

namespace lorimel::cli {

namespace {

// Prints the script as it is made, byte for byte as the window holds it. The first write that
// fails raises std::system_error, which stops the work.
class OutputSink : public ScriptSink {
public:
    explicit OutputSink(std::FILE* out) : out_(out) {}
    void write(std::string_view block) override {
        if (std::fwrite(block.data(), 1, block.size(), out_) != block.size())
            throw std::system_error(errno, std::generic_category());
    }
    void finish() {
        if (std::fflush(out_) != 0)
            throw std::system_error(errno, std::generic_category());
    }

private:
    std::FILE* out_;
};

} // namespace

int scriptCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    // The script goes out as it is made, without its whole text in memory.
    OutputSink sink(out);
    try {
        writeChosenScript(options, mechanism.workspace, sink);
        sink.finish();
    } catch (const std::system_error& error) {
        return reportUnwritableOutput(err, error.code().value());
    }
    return exitSuccess;
}

} // namespace lorimel::cli
