#include "mode_commands.h"

#include "derive_command.h"

#include <cerrno>
#include <system_error>

namespace lorimel::cli {

namespace {

// Prints the script as it is made, byte for byte as the window holds it. A write that fails
// raises std::system_error with its errno, which stops the work.
class OutputSink : public ByteSink {
public:
    explicit OutputSink(std::FILE* out) : out_(out) {}
    void write(std::string_view block) override {
        if (std::fwrite(block.data(), 1, block.size(), out_) != block.size())
            fail();
    }
    // Hands on what the stream still holds.
    void finish() {
        if (std::fflush(out_) != 0)
            fail();
    }

private:
    [[noreturn]] static void fail() {
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
    }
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
