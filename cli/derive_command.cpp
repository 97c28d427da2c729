#include "derive_command.h"

#include "mode_commands.h"
#include "script_name_warning.h"
#include "session/directed_session.h"

namespace lorimel::cli {

namespace {

bool needsRun(ShownText shown) {
    return shown == ShownText::Count || shown == ShownText::Patterns || shown == ShownText::Script;
}

} // namespace

void writeChosenScript(const CliOptions& options, Workspace& workspace, ByteSink& sink) {
    if (options.directed)
        writeDirectedScript(workspace, sink);
    else
        runMechanismScript(workspace, sink);
}

int deriveCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    std::optional<OpenedMechanism> mechanism = openMechanismFile(options.mechanismPath, err);
    if (!mechanism)
        return exitFailure;
    if ((needsRun(options.shown) || options.outputPath || options.verify || options.rateLawStep ||
         options.diagramPath) &&
        !requireModel(*mechanism, err))
        return exitFailure;
    if (options.rateLawStep)
        return rateLawCommand(options, *mechanism, out, err);
    if (options.diagramPath)
        return diagramCommand(options, *mechanism, err);
    if (options.outputPath || options.shown == ShownText::Script)
        warnAboutScriptNames(mechanism->workspace.transitionList, err);

    if (options.verify)
        return verifyCommand(options, *mechanism, out, err);
    if (options.outputPath)
        return outputCommand(options, *mechanism, err);
    if (options.shown == ShownText::Script)
        return scriptCommand(options, *mechanism, out, err);
    return showCommand(options, *mechanism, out, err);
}

} // namespace lorimel::cli
