#include "app/diagram/graphviz_diagram.h"
#include "app/diagram/mechanism_diagram.h"
#include "derive_command.h"
#include "mode_commands.h"

#include <QSaveFile>

#include <new>
#include <stdexcept>
#include <string>

namespace lorimel::cli {

int diagramCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err) {
    const QString& outPath = *options.diagramPath;
    std::string picture;
    try {
        const Workspace& workspace = mechanism.workspace;
        const MechanismDiagram diagram =
            mechanismDiagram(workspace.mechanismGraph, workspace.transitionList);
        picture = renderDiagram(diagram, *diagramFormatOfPath(outPath.toStdString()));
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    } catch (const std::runtime_error& error) {
        report(err, "lorimel-cli: cannot draw \"" + mechanism.name + "\": " + error.what() + "\n");
        return exitFailure;
    }

    // QSaveFile writes beside OUT and renames only once the whole file is written.
    QSaveFile saved(outPath);
    const bool written = saved.open(QIODevice::WriteOnly) &&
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
