/*
 * Builds an SBML document of the whole mechanism, with values from an optional file, and prints or
 * saves it. readSbmlValues also serves the rate-law command's SBML form, so both read and report a
 * values file alike. The values are read first, then the document is made in full, and only then
 * is anything written.
 */
#include "mode_commands.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "model/rate_field.h"
#include "plots/plot_values.h"
#include "printed_output.h"
#include "sbml/sbml_model.h"
#include "support/quoted.h"

#include <new>
#include <string>
#include <system_error>

namespace lorimel::cli {

// Returns true with `values` untouched when no path was given, so the caller's defaults stand.
// False means the problem is already on `err`.
bool readSbmlValues(const CliOptions& options, SbmlValues& values, std::FILE* err) {
    if (!options.form.valuesPath.isEmpty()) {
        const std::string path = argumentBytes(options.form.valuesPath);
        try {
            values = parsePlotValues(readMechanismFile(path, [] {}));
        } catch (const std::system_error& error) {
            // A system_error is worded as a file that cannot be opened; the two handlers below
            // cover content that is too large or does not parse.
            report(err, "lorimel-cli: cannot open the values file " + lorimel::quoted(path) + ": " +
                            error.code().message() + "\n");
            return false;
        } catch (const MemoryBudgetExceeded& error) {
            report(err, "Invalid Values File\n" + path + ": " + error.what() + "\n");
            return false;
        } catch (const PlotError& error) {
            report(err, "Invalid Values File\n" + path + ": " + error.what() + "\n");
            return false;
        }
    }
    return true;
}

int sbmlCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    const Workspace& workspace = mechanism.workspace;
    SbmlValues values;
    if (!readSbmlValues(options, values, err))
        return exitFailure;
    std::string document;
    try {
        document = writeSbml(workspace.transitionList,
                             static_cast<std::int32_t>(workspace.kineticMatrix.size()),
                             mechanism.stateNames, values, mechanism.steps);
    } catch (const InvalidRateField& fault) {
        // The line number refers to the mechanism file, not the values file, hence mechanism.name
        // in front of it.
        report(err, "Invalid Input File\n" + mechanism.name + ":" +
                        std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
        return exitFailure;
    } catch (const SbmlWriteError& error) {
        report(err,
               std::string("lorimel-cli: the sbml form cannot be written: ") + error.what() + "\n");
        return exitFailure;
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
    // Every failure of writeSbml handled above returns earlier, so an existing -o file is not
    // touched by one.
    return writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(document); });
}

} // namespace lorimel::cli
