/*
 * Draws a mechanism as a picture through Graphviz and saves it to the path the options give. The
 * fast links are read first, then the diagram is built and rendered wholly in memory, and only
 * after that is the output file opened. A fault in an earlier step therefore returns its exit
 * status with that file untouched.
 */
#include "argument_bytes.h"
#include "derive_command.h"
#include "derived_rate_law.h"
#include "diagram/graphviz_diagram.h"
#include "diagram/mechanism_diagram.h"
#include "mode_commands.h"
#include "save_to_output_file.h"
#include "session/output_file.h"

#include <new>
#include <stdexcept>
#include <string>

namespace lorimel::cli {

int diagramCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err) {
    const QString& outPath = *options.diagramPath;
    std::optional<EquilibriumSegments> segments;
    if (const int status = readEquilibriumSegments(mechanism, fastLinksOf(options), segments, err);
        status != exitSuccess)
        return status;
    std::string picture;
    try {
        const Workspace& workspace = mechanism.workspace;
        // Success with no segments means there is no fast line to mark, which the empty span
        // passes on.
        const MechanismDiagram diagram = mechanismDiagram(
            workspace.mechanismGraph, workspace.transitionList, mechanism.stateNames,
            segments ? std::span<const char>(segments->fastLine) : std::span<const char>());
        // Dereferenced without a test: the path must already have an extension that names a
        // format.
        picture = renderDiagram(diagram, *diagramFormatOfPath(outPath.toStdString()));
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    } catch (const std::runtime_error& error) {
        report(err, "lorimel-cli: cannot draw \"" + mechanism.name + "\": " + error.what() + "\n");
        return exitFailure;
    }

    // OUT is replaced only once the whole picture is written, and a FIFO or device is written
    // into as it is, never replaced, as for the script's -o.
    const std::string path = argumentBytes(outPath);
    return saveToOutputFile(path, err, [&] {
        OutputFile saved(path);
        saved.write(picture);
        saved.commit();
        return exitSuccess;
    });
}

} // namespace lorimel::cli
