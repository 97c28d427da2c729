#include "opened_mechanism.h"

#include "derive_command.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"

#include <QFile>

#include <algorithm>
#include <exception>
#include <vector>

namespace lorimel::cli {

std::string local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

void report(std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

std::optional<OpenedMechanism> openMechanismFile(const QString& path, std::FILE* err) {
    OpenedMechanism mechanism;
    mechanism.name = local(path);
    const std::string& name = mechanism.name;

    // The window reads a file it cannot open as an empty one; a script deserves to be told.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(err, "lorimel-cli: cannot open the mechanism file \"" + name +
                        "\": " + local(file.errorString()) + "\n");
        return std::nullopt;
    }
    try {
        checkMechanismFileFits(static_cast<std::uintmax_t>(std::max<qint64>(file.size(), 0)));
    } catch (const std::bad_alloc& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return std::nullopt;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        report(err, "lorimel-cli: cannot read the mechanism file \"" + name +
                        "\": " + local(file.errorString()) + "\n");
        return std::nullopt;
    }
    file.close();
    const std::vector<std::string> lines =
        splitMechanismLines(std::string_view(content.constData(), std::size_t(content.size())));

    try {
        mechanism.texts = openMechanism(mechanism.workspace, lines);
    } catch (const LineFault& fault) {
        report(err, "Invalid Input File\n" + name + ":" + std::to_string(fault.lineNumber()) +
                        ": " + fault.reason() + "\n");
        return std::nullopt;
    } catch (const std::exception& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return std::nullopt;
    }
    return mechanism;
}

bool requireModel(const OpenedMechanism& mechanism, std::FILE* err) {
    if (hasModel(mechanism.workspace))
        return true;
    report(err, "No File Selected\n" + mechanism.name +
                    (mechanism.workspace.transitionList.empty()
                         ? ": the file holds no transitions\n"
                         : ": no transition names a state numbered 1 or more\n"));
    return false;
}

int notEnoughMemory(const OpenedMechanism& mechanism, const std::bad_alloc& error, std::FILE* err) {
    report(err, "Not Enough Memory\n" + mechanism.name + ": " + error.what() + "\n");
    return exitFailure;
}

} // namespace lorimel::cli
