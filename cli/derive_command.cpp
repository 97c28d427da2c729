#include "derive_command.h"

#include "app/directed_session.h"
#include "app/mechanism_session.h"
#include "app/panel_texts.h"
#include "app/script_file_encoding.h"
#include "app/script_file_sink.h"
#include "argument_bytes.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "script_name_warning.h"
#include "script_size.h"
#include "verify_command.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace lorimel::cli {

namespace {

void report(std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

[[noreturn]] void raiseErrno() {
    throw std::system_error(errno, std::generic_category());
}

// Writes a panel text the way it would be copied out of the window: each character as the byte
// of its code, a block at a time so that a large text is not copied whole. Raises
// std::system_error when the output cannot take it.
void writeText(std::FILE* out, std::wstring_view text) {
    constexpr std::size_t blockSize = 1 << 16;
    for (std::size_t start = 0; start < text.size(); start += blockSize) {
        const std::string bytes = textBytes(text.substr(start, blockSize));
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            raiseErrno();
    }
    if (std::fflush(out) != 0)
        raiseErrno();
}

const std::wstring& chosenText(ShownText shown, const OpenTexts& opened, const RunTexts& ran) {
    switch (shown) {
    case ShownText::Input:
        return opened.input;
    case ShownText::Links:
        return opened.links;
    case ShownText::Kinetic:
        return opened.kinetic;
    case ShownText::Count:
        return ran.count;
    case ShownText::Patterns:
        return ran.patterns;
    case ShownText::Script:
        break;
    }
    return ran.script;
}

// Prints the script as it is made, byte for byte as writeText would print its text. The first
// write that fails raises std::system_error, which stops the work.
class OutputSink : public ScriptSink {
public:
    explicit OutputSink(std::FILE* out) : out_(out) {}
    void write(std::string_view block) override {
        if (std::fwrite(block.data(), 1, block.size(), out_) != block.size())
            raiseErrno();
    }
    void finish() {
        if (std::fflush(out_) != 0)
            raiseErrno();
    }

private:
    std::FILE* out_;
};

bool needsRun(ShownText shown) {
    return shown == ShownText::Count || shown == ShownText::Patterns || shown == ShownText::Script;
}

int invalidOutputFile(std::FILE* err, const std::string& path, const std::string& reason) {
    report(err,
           "Invalid Output File\nlorimel-cli: cannot write \"" + path + "\": " + reason + "\n");
    return exitFailure;
}

int derive(const CliOptions& options, const std::string& name, std::FILE* out, std::FILE* err) {
    std::string content;
    try {
        content = readMechanismFile(name, [&] {
            report(err, "lorimel-cli: waiting for a writer on the FIFO \"" + name + "\"\n");
        });
    } catch (const std::system_error& error) {
        // The window reads a file it cannot open as an empty one; a script deserves to be told.
        report(err, "lorimel-cli: cannot open the mechanism file \"" + name +
                        "\": " + error.code().message() + "\n");
        return exitFailure;
    } catch (const MemoryBudgetExceeded& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    }
    const std::vector<std::string> lines = splitMechanismLines(content);
    content = std::string();

    Workspace workspace;
    OpenTexts opened;
    try {
        opened = openMechanism(workspace, lines);
    } catch (const LineFault& fault) {
        report(err, "Invalid Input File\n" + name + ":" + std::to_string(fault.lineNumber()) +
                        ": " + fault.reason() + "\n");
        return exitFailure;
    } catch (const MemoryBudgetExceeded& error) {
        // The file asks for more than memory holds (a huge state number): its fault.
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    }

    if (needsRun(options.shown) || options.outputPath || options.verify) {
        if (!hasModel(workspace)) {
            report(err, "No File Selected\n" + name +
                            (workspace.transitionList.empty()
                                 ? ": the file holds no transitions\n"
                                 : ": no transition names a state numbered 1 or more\n"));
            return exitFailure;
        }
    }
    const bool writesScript = options.outputPath || options.shown == ShownText::Script;
    if (writesScript)
        warnAboutScriptNames(workspace.transitionList, err);

    if (options.verify) {
        const std::wstring script =
            options.directed ? directedScript(workspace) : runMechanism(workspace).script;
        return verifyCommand(workspace, script, options.directed, out, err);
    }

    // The script goes out as it is made, without its whole text in memory.
    auto writeScriptTo = [&](ScriptSink& sink) {
        if (options.directed)
            writeDirectedScript(workspace, sink);
        else
            runMechanismScript(workspace, sink);
    };
    if (options.outputPath) {
        const std::string path = argumentBytes(*options.outputPath);
        try {
            ScriptFileSink saved(path);
            // Where the trees can be counted, a script the disk cannot hold is refused before
            // any of it is written.
            if (const std::optional<ScriptSize> size = leastScriptSize(workspace);
                size && size->bytes > static_cast<long double>(saved.file().spaceAvailable()))
                return invalidOutputFile(
                    err, path,
                    "the script of the mechanism's " + size->patterns +
                        " patterns takes at least " +
                        std::to_string(static_cast<std::uint64_t>(size->bytes)) +
                        " bytes, and the file system has " +
                        std::to_string(saved.file().spaceAvailable()) + " bytes free");
            writeScriptTo(saved);
            saved.commit();
        } catch (const OutputFileRefused& refused) {
            return invalidOutputFile(err, path, refused.what());
        } catch (const std::system_error& error) {
            return invalidOutputFile(err, path, error.code().message());
        }
        return exitSuccess;
    }

    try {
        if (writesScript) {
            OutputSink sink(out);
            writeScriptTo(sink);
            sink.finish();
            return exitSuccess;
        }
        RunTexts ran;
        if (needsRun(options.shown)) {
            if (options.shown == ShownText::Count) {
                // The count alone needs no pattern text.
                checkRunFitsMemory(workspace, false);
                workspace.patternGenerator.generate(workspace.linkMatrix);
                ran.count = countText(workspace.patternGenerator.patternCount());
            } else {
                ran = runMechanismPatterns(workspace);
            }
        }
        writeText(out, chosenText(options.shown, opened, ran));
    } catch (const std::system_error& error) {
        return reportUnwritableOutput(err, error.code().value());
    }
    return exitSuccess;
}

} // namespace

int reportUnwritableOutput(std::FILE* err, int error) {
    // main holds a closed standard output open read-only, so that it fails with EBADF.
    std::fprintf(err, "lorimel-cli: standard output cannot be written: %s\n",
                 error == EBADF ? "it is closed" : std::strerror(error));
    std::fflush(err);
    return exitFailure;
}

int deriveCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    const std::string name = argumentBytes(options.mechanismPath);
    // Every allocation that fails, wherever it is, ends here and nowhere else.
    try {
        return derive(options, name, out, err);
    } catch (const std::bad_alloc& error) {
        // In pieces: building one text could fail in turn.
        std::fputs("Not Enough Memory\n", err);
        std::fputs(name.c_str(), err);
        std::fputs(": ", err);
        std::fputs(error.what(), err);
        std::fputs("\n", err);
        std::fflush(err);
        return exitFailure;
    }
}

} // namespace lorimel::cli
