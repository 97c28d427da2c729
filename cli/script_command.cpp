#include "mode_commands.h"

#include "derive_command.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace lorimel::cli {

namespace {

// Prints the script as it is made, byte for byte as the window holds it.
class OutputSink : public ScriptSink {
public:
    explicit OutputSink(std::FILE* out) : out_(out) {}
    void write(std::string_view block) override {
        if (!failed_ && std::fwrite(block.data(), 1, block.size(), out_) != block.size()) {
            failed_ = true;
            error_ = errno;
        }
    }
    // Whether every byte reached the output.
    bool finish() {
        if (!failed_ && std::fflush(out_) != 0) {
            failed_ = true;
            error_ = errno;
        }
        return !failed_;
    }
    int error() const { return error_; }

private:
    std::FILE* out_;
    bool failed_ = false;
    int error_ = 0;
};

} // namespace

int scriptCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    // The script goes out as it is made, without its whole text in memory.
    OutputSink sink(out);
    try {
        writeChosenScript(options, mechanism.workspace, sink);
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
    if (!sink.finish()) {
        report(err, std::string("lorimel-cli: cannot write the output: ") +
                        std::strerror(sink.error()) + "\n");
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
