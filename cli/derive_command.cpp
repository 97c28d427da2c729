#include "derive_command.h"

#include "app/directed_session.h"
#include "app/mechanism_session.h"
#include "app/script_file.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"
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

std::string local(const QString& text) { return text.toLocal8Bit().toStdString(); }

void report(std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

// Writes a panel text the way it would be copied out of the window: each character as the byte
// of its code. Returns false when the output cannot take it.
bool writeText(std::FILE* out, std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text)
        bytes.push_back(static_cast<unsigned long>(c) > 0xFF ? '?' : static_cast<char>(c));
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
           std::fflush(out) == 0;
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

bool needsRun(ShownText shown) {
    return shown == ShownText::Count || shown == ShownText::Patterns ||
           shown == ShownText::Script;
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

    RunTexts ran;
    if (needsRun(options.shown) || options.outputPath || options.verify) {
        if (!hasModel(workspace)) {
            report(err, "No File Selected\n" + name +
                            (workspace.transitionList.empty()
                                 ? ": the file holds no transitions\n"
                                 : ": no transition names a state numbered 1 or more\n"));
            return exitFailure;
        }
        try {
            if (options.directed)
                ran.script = directedScript(workspace);
            else
                ran = runMechanism(workspace);
        } catch (const std::bad_alloc& error) {
            report(err, "Not Enough Memory\n" + name + ": " + error.what() + "\n");
            return exitFailure;
        }
    }

    if (options.shown == ShownText::Script || options.outputPath)
        warnAboutScriptNames(workspace.transitionList, err);
    if (options.verify)
        return verifyCommand(workspace, ran.script, options.directed, out, err);

    if (options.outputPath) {
        if (!writeScriptFile(*options.outputPath, ran.script)) {
            report(err, "Invalid Output File\nlorimel-cli: cannot write \"" +
                            local(*options.outputPath) + "\"\n");
            return exitFailure;
        }
        return exitSuccess;
    }
    if (!writeText(out, chosenText(options.shown, opened, ran))) {
        report(err, std::string("lorimel-cli: cannot write the output: ") +
                        std::strerror(errno) + "\n");
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
