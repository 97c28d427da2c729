#include "diagram_command.h"

#include "app/diagram/graphviz_diagram.h"
#include "app/diagram/mechanism_diagram.h"
#include "app/mechanism_session.h"
#include "derive_command.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <new>
#include <optional>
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

// The mechanism opened as the window's Open opens it; a fault is reported as the other modes
// report it.
std::optional<Workspace> openWorkspace(const QString& path, std::FILE* err) {
    const std::string name = local(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(err, "lorimel-cli: cannot open the mechanism file \"" + name +
                        "\": " + local(file.errorString()) + "\n");
        return std::nullopt;
    }
    try {
        checkMechanismFileFits(static_cast<std::uintmax_t>(std::max<qint64>(file.size(), 0)));
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            report(err, "lorimel-cli: cannot read the mechanism file \"" + name +
                            "\": " + local(file.errorString()) + "\n");
            return std::nullopt;
        }
        Workspace workspace;
        openMechanism(workspace, splitMechanismLines(std::string_view(
                                     content.constData(), std::size_t(content.size()))));
        if (!hasModel(workspace)) {
            report(err, "No File Selected\n" + name +
                            (workspace.transitionList.empty()
                                 ? ": the file holds no transitions\n"
                                 : ": no transition names a state numbered 1 or more\n"));
            return std::nullopt;
        }
        return workspace;
    } catch (const LineFault& fault) {
        report(err, "Invalid Input File\n" + name + ":" + std::to_string(fault.lineNumber()) +
                        ": " + fault.reason() + "\n");
    } catch (const std::exception& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
    }
    return std::nullopt;
}

} // namespace

int diagramCommand(const CliOptions& options, std::FILE* err) {
    const std::optional<Workspace> workspace = openWorkspace(options.mechanismPath, err);
    if (!workspace)
        return exitFailure;
    const QString& outPath = *options.diagramPath;
    std::string picture;
    try {
        const MechanismDiagram diagram =
            mechanismDiagram(workspace->transitionList,
                             static_cast<std::int32_t>(workspace->kineticMatrix.size()));
        picture = renderDiagram(diagram, *diagramFormatOfPath(outPath.toStdString()));
    } catch (const std::bad_alloc& error) {
        report(err, "Not Enough Memory\n" + local(options.mechanismPath) + ": " + error.what() +
                        "\n");
        return exitFailure;
    } catch (const std::runtime_error& error) {
        report(err, "lorimel-cli: cannot draw \"" + local(options.mechanismPath) +
                        "\": " + error.what() + "\n");
        return exitFailure;
    }

    // QSaveFile writes beside OUT and renames only once the whole file is written.
    QSaveFile saved(outPath);
    const bool written =
        saved.open(QIODevice::WriteOnly) &&
        saved.write(picture.data(), static_cast<qint64>(picture.size())) ==
            static_cast<qint64>(picture.size()) &&
        saved.commit();
    if (!written) {
        report(err, "Invalid Output File\nlorimel-cli: cannot write \"" + local(outPath) +
                        "\": " + local(saved.errorString()) + "\n");
        saved.cancelWriting();
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace lorimel::cli
