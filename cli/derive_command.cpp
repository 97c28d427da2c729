#include "derive_command.h"

#include "app/directed_session.h"
#include "app/mechanism_session.h"
#include "app/panel_texts.h"
#include "app/script_file_encoding.h"
#include "app/script_file_sink.h"
#include "form_command.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"
#include "octave_limit_warning.h"
#include "patterns/spanning_tree_count.h"
#include "script_name_warning.h"
#include "verify_command.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace lorimel::cli {

namespace {

std::string local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

void report(std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

// Writes a panel text the way it would be copied out of the window: each character as the byte
// of its code. Returns false when the output cannot take it.
bool writeText(std::FILE* out, std::wstring_view text) {
    const std::string bytes = textBytes(text);
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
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

// Prints the script as it is made, byte for byte as writeText would print its text.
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

bool needsRun(ShownText shown) {
    return shown == ShownText::Count || shown == ShownText::Patterns || shown == ShownText::Script;
}

} // namespace

int deriveCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    const std::string name = local(options.mechanismPath);

    // The window reads a file it cannot open as an empty one; a script deserves to be told.
    QFile file(options.mechanismPath);
    if (!file.open(QIODevice::ReadOnly)) {
        report(err, "lorimel-cli: cannot open the mechanism file \"" + name +
                        "\": " + local(file.errorString()) + "\n");
        return exitFailure;
    }
    try {
        checkMechanismFileFits(static_cast<std::uintmax_t>(std::max<qint64>(file.size(), 0)));
    } catch (const std::bad_alloc& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        report(err, "lorimel-cli: cannot read the mechanism file \"" + name +
                        "\": " + local(file.errorString()) + "\n");
        return exitFailure;
    }
    file.close();
    const std::vector<std::string> lines =
        splitMechanismLines(std::string_view(content.constData(), std::size_t(content.size())));

    Workspace workspace;
    OpenTexts opened;
    try {
        opened = openMechanism(workspace, lines);
    } catch (const LineFault& fault) {
        report(err, "Invalid Input File\n" + name + ":" + std::to_string(fault.lineNumber()) +
                        ": " + fault.reason() + "\n");
        return exitFailure;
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
    if (!options.form.isDefault())
        return formCommand(options, workspace, name, out, err);
    const bool writesScript = options.outputPath || options.shown == ShownText::Script;
    if (writesScript)
        warnAboutScriptNames(workspace.transitionList, err);
    auto notEnoughMemory = [&](const std::bad_alloc& error) {
        report(err, "Not Enough Memory\n" + name + ": " + error.what() + "\n");
        return exitFailure;
    };

    if (options.verify) {
        std::wstring script;
        try {
            script = options.directed ? directedScript(workspace) : runMechanism(workspace).script;
        } catch (const std::bad_alloc& error) {
            return notEnoughMemory(error);
        }
        return verifyCommand(workspace, script, options.directed, out, err);
    }

    // The script goes out as it is made, without its whole text in memory.
    auto writeScriptTo = [&](ScriptSink& sink) {
        if (options.directed)
            writeDirectedScript(workspace, sink);
        else
            runMechanismScript(workspace, sink);
        // Each numerator has at most one term per pattern.
        long double largestNumerator = workspace.patternGenerator.patternCount();
        if (options.directed) {
            const std::optional<TreeCount> trees = countSpanningTrees(workspace.linkMatrix);
            largestNumerator = trees ? trees->approximate : 0;
        }
        warnWhenOctaveCannotRun(largestNumerator, err);
    };
    if (options.outputPath) {
        ScriptFileSink saved(*options.outputPath);
        if (!saved.open()) {
            report(err, "Invalid Output File\nlorimel-cli: cannot write \"" +
                            local(*options.outputPath) + "\"\n");
            return exitFailure;
        }
        try {
            writeScriptTo(saved);
        } catch (const std::bad_alloc& error) {
            saved.cancel();
            return notEnoughMemory(error);
        }
        if (!saved.commit()) {
            report(err, "Invalid Output File\nlorimel-cli: cannot write \"" +
                            local(*options.outputPath) + "\"\n");
            return exitFailure;
        }
        return exitSuccess;
    }
    if (writesScript) {
        OutputSink sink(out);
        try {
            writeScriptTo(sink);
        } catch (const std::bad_alloc& error) {
            return notEnoughMemory(error);
        }
        if (!sink.finish()) {
            report(err, std::string("lorimel-cli: cannot write the output: ") +
                            std::strerror(sink.error()) + "\n");
            return exitFailure;
        }
        return exitSuccess;
    }

    RunTexts ran;
    if (needsRun(options.shown)) {
        try {
            if (options.shown == ShownText::Count) {
                // The count alone needs no pattern text.
                checkRunFitsMemory(workspace, false);
                workspace.patternGenerator.generate(workspace.linkMatrix);
                ran.count = countText(workspace.patternGenerator.patternCount());
            } else {
                ran = runMechanismPatterns(workspace);
            }
        } catch (const std::bad_alloc& error) {
            return notEnoughMemory(error);
        }
    }
    if (!writeText(out, chosenText(options.shown, opened, ran))) {
        report(err,
               std::string("lorimel-cli: cannot write the output: ") + std::strerror(errno) + "\n");
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
