#include "rate_law_command.h"

#include "derive_command.h"
#include "expressions/rate_law/matlab_rate_law.h"
#include "expressions/rate_law/rate_law.h"
#include "expressions/verification/rate_law_verification.h"
#include "model/rate_field.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace lorimel::cli {

namespace {

constexpr int exitUsage = 2;

void say(std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

// Prints the text as it is made; remembers the first error of the output.
class FileSink : public ScriptSink {
public:
    explicit FileSink(std::FILE* out) : out_(out) {}
    void write(std::string_view block) override {
        if (error_ == 0 && std::fwrite(block.data(), 1, block.size(), out_) != block.size())
            error_ = errno != 0 ? errno : EIO;
    }
    bool finish() {
        if (error_ == 0 && std::fflush(out_) != 0)
            error_ = errno != 0 ? errno : EIO;
        return error_ == 0;
    }
    int error() const { return error_; }

private:
    std::FILE* out_;
    int error_ = 0;
};

} // namespace

int rateLawCommand(const CliOptions& options, const Workspace& workspace, const std::string& name,
                   std::FILE* out, std::FILE* err) {
    const TransitionList& transitions = workspace.transitionList;
    const auto stateCount = static_cast<std::int32_t>(workspace.kineticMatrix.size());

    RateVariables variables;
    try {
        variables = readRateVariables(transitions);
    } catch (const InvalidRateField& fault) {
        say(err, "Invalid Input File\n" + name + ":" + std::to_string(fault.lineNumber()) + ": " +
                     fault.reason() + "\n");
        return exitFailure;
    }
    StepSelection selection;
    try {
        selection = selectSteps(options.rateLawStep->toLocal8Bit().toStdString(),
                                TransitionGraph(transitions, stateCount), transitions, variables);
    } catch (const StepSelectionError& error) {
        say(err, std::string("lorimel-cli: --rate-law: ") + error.what() + "\n");
        return exitUsage;
    }

    std::optional<RateLaw> law;
    try {
        law.emplace(transitions, stateCount, variables, selection);
    } catch (const std::bad_alloc& error) {
        say(err, "Not Enough Memory\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    } catch (const std::length_error& error) {
        say(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    }

    if (options.verify) {
        const RateLawVerificationReport report =
            verifyRateLaw([&](ScriptSink& sink) { writeMatlabRateLaw(*law, transitions, sink); },
                          transitions, stateCount, variables, selection);
        const std::string text = rateLawVerificationText(report);
        if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0) {
            say(err, std::string("lorimel-cli: cannot write the output: ") + std::strerror(errno) +
                         "\n");
            return exitFailure;
        }
        return report.outcome == RateLawVerificationOutcome::Verified ? exitSuccess : exitFailure;
    }

    FileSink sink(out);
    try {
        writeMatlabRateLaw(*law, transitions, sink);
    } catch (const std::bad_alloc& error) {
        say(err, "Not Enough Memory\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    }
    if (!sink.finish()) {
        say(err, std::string("lorimel-cli: cannot write the output: ") +
                     std::strerror(sink.error()) + "\n");
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
