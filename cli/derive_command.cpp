#include "derive_command.h"

#include "form_command.h"
#include "mode_commands.h"
#include "octave_limit_warning.h"
#include "patterns/spanning_tree_count.h"
#include "script_name_warning.h"
#include "session/directed_session.h"

namespace lorimel::cli {

namespace {

bool needsRun(ShownText shown) {
    return shown == ShownText::Count || shown == ShownText::Patterns || shown == ShownText::Script;
}

// The most terms a numerator of the written default script can have: one per pattern.
long double largestNumerator(const CliOptions& options, const Workspace& workspace) {
    if (!options.directed)
        return workspace.patternGenerator.patternCount();
    const std::optional<TreeCount> trees = countSpanningTrees(workspace.linkMatrix);
    return trees ? trees->approximate : 0;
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
    if ((needsRun(options.shown) || options.outputPath || options.verify) &&
        !requireModel(*mechanism, err))
        return exitFailure;
    if (!options.form.isDefault())
        return formCommand(options, *mechanism, out, err);
    if (options.outputPath || options.shown == ShownText::Script)
        warnAboutScriptNames(mechanism->workspace.transitionList, err);

    if (options.verify)
        return verifyCommand(options, *mechanism, out, err);
    if (!options.outputPath && options.shown != ShownText::Script)
        return showCommand(options, *mechanism, out, err);
    const int status = options.outputPath ? outputCommand(options, *mechanism, err)
                                          : scriptCommand(options, *mechanism, out, err);
    if (status == exitSuccess)
        warnWhenOctaveCannotRun(largestNumerator(options, mechanism->workspace), err);
    return status;
}

} // namespace lorimel::cli
