/*
 * Carries one command from the mechanism file to an exit status. deriveWithin opens the file,
 * checks it as strictly as the chosen mode requires, and then goes down a chain of early returns
 * in which the first matching option gets the mechanism. deriveCommand wraps it to turn exhausted
 * memory into a message and a status. The remaining functions write the script or report output
 * that cannot be written, for the modes to share.
 */
#include "derive_command.h"

#include "argument_bytes.h"
#include "form_command.h"
#include "misreading_report.h"
#include "mode_commands.h"
#include "octave_limit_warning.h"
#include "script_name_warning.h"
#include "session/directed_session.h"
#include "support/quoted.h"
#include "trees/tree_count.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace lorimel::cli {

namespace {

// Decides which texts demand a mechanism that can run. A ShownText value not listed here is shown
// without requireModel, so a new one that needs the model has to be added.
bool needsRun(ShownText shown) {
    return shown == ShownText::Count || shown == ShownText::Patterns || shown == ShownText::Script;
}

// The most terms a numerator of the written default script can have: one per pattern.
long double largestNumerator(const CliOptions& options, const Workspace& workspace) {
    // A directed script has a term per spanning tree instead of per pattern. Where
    // countSpanningTrees yields no count, 0 is handed on as the size.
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

// `error` is errno as it stood right after the failed write; it is passed in because later library
// calls may overwrite errno.
int reportUnwritableOutput(std::FILE* err, int error) {
    // main holds a closed standard output open read-only, so that it fails with EBADF.
    std::fprintf(err, "lorimel-cli: standard output cannot be written: %s\n",
                 error == EBADF ? "it is closed" : std::strerror(error));
    std::fflush(err);
    return exitFailure;
}

int reportInvalidOutputFile(std::FILE* err, const std::string& path, const std::string& reason) {
    report(err, "Invalid Output File\nlorimel-cli: cannot write " + lorimel::quoted(path) + ": " +
                    reason + "\n");
    return exitFailure;
}

namespace {

// The order of the branches is the precedence of the modes. With options.cycles and
// options.diagramPath both set, for example, cyclesCommand runs and the diagram branch is never
// reached.
int deriveWithin(const CliOptions& options, std::FILE* out, std::FILE* err) {
    std::optional<OpenedMechanism> mechanism = openMechanismFile(options.mechanismPath, err);
    if (!mechanism)
        return exitFailure;
    // The input, links and kinetic texts show also a mechanism that cannot run, to a file too.
    if ((needsRun(options.shown) || options.verify || options.rateLawStep ||
         options.parametersStep || options.diagramPath || options.cycles) &&
        !requireModel(*mechanism, err))
        return exitFailure;
    if (options.rateLawStep || options.parametersStep || options.verify || options.cycles) {
        // The last two names read options.cycles without a test: the enclosing condition holds and
        // the other three options have been ruled out by then, so cycles is set.
        const char* mode = options.rateLawStep      ? "--rate-law"
                           : options.parametersStep ? "--parameters"
                           : options.verify         ? "--verify"
                           : options.cycles->mode == CyclesOptions::Mode::List
                               ? "--cycles"
                               : "--check-detailed-balance";
        if (refuseMisreadFile(*mechanism, mode, err))
            return exitFailure;
    } else {
        warnAboutMisreadings(*mechanism, err);
    }
    if (options.cycles)
        return cyclesCommand(options, *mechanism, out, err);
    if (options.rateLawStep)
        return rateLawCommand(options, *mechanism, out, err);
    if (options.parametersStep)
        return parametersCommand(options, *mechanism, out, err);
    if (options.diagramPath)
        return diagramCommand(options, *mechanism, err);
    // Must come before the general form branch, which takes any form that is not the default and
    // would otherwise also take the named formats of a mechanism with fast links.
    if (options.formatNamed && !options.form.sbml && hasFastLinks(options, *mechanism))
        return equilibriumFormCommand(options, *mechanism, out, err);
    if (!options.form.isDefault())
        return formCommand(options, *mechanism, out, err);
    // Placed ahead of the --verify branch, so a verification with the script as its shown text
    // warns about names as well.
    if (options.shown == ShownText::Script)
        warnAboutScriptNames(mechanism->workspace.transitionList, err);

    if (options.verify)
        return verifyCommand(options, *mechanism, out, err);
    if (options.shown != ShownText::Script)
        return showCommand(options, *mechanism, out, err);
    if (hasFastLinks(options, *mechanism))
        report(err, "lorimel-cli: note: the file marks fast steps, and the Expression script is "
                    "the full steady state; --format matlab, python, sympy or latex writes the "
                    "fractions with them at equilibrium\n");
    const int status = options.outputPath ? outputCommand(options, *mechanism, err)
                                          : scriptCommand(options, *mechanism, out, err);
    // Warns only about a script that was written, and leaves the status alone: a script too large
    // for Octave is still a success.
    if (status == exitSuccess)
        warnWhenOctaveCannotRun(largestNumerator(options, mechanism->workspace), err);
    return status;
}

} // namespace

// The handler runs once deriveWithin has been unwound, so the opened mechanism is already
// destroyed and its memory can serve the small string that argumentBytes still builds.
int deriveCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    // Every allocation that fails, in whichever mode or thread, ends here and nowhere else.
    try {
        return deriveWithin(options, out, err);
    } catch (const std::bad_alloc& error) {
        // In pieces: building one text could fail in turn.
        std::fputs("Not Enough Memory\n", err);
        std::fputs(argumentBytes(options.mechanismPath).c_str(), err);
        std::fputs(": ", err);
        std::fputs(error.what(), err);
        std::fputs("\n", err);
        std::fflush(err);
        return exitFailure;
    }
}

} // namespace lorimel::cli
