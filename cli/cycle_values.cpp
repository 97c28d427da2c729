/*
 * Reads a file of named values into two vectors that run parallel to the name lists of a
 * RateVariables. The lines are parsed first, then checked for unknown names and for zero rate
 * constants, and only then put in the order of the variables, where a missing value shows. The
 * first fault found is reported and ends the reading with nothing returned.
 */
#include "cycle_values.h"

#include "opened_mechanism.h"

#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "plots/plot_values.h"
#include "support/quoted.h"

#include <algorithm>
#include <system_error>

namespace lorimel::cli {

std::optional<VariableValues> readVariableValues(const std::string& path,
                                                 const RateVariables& variables, std::FILE* err) {
    // Returns nullopt so that each check can report and leave in one statement.
    auto invalid = [&](const std::string& reason) {
        report(err, "Invalid Values File\n" + path + ": " + reason + "\n");
        return std::nullopt;
    };
    std::vector<PlotValueLine> lines;
    try {
        // A file that cannot be opened gets a message of its own below; the memory budget and
        // malformed lines are reported as faults of the file.
        lines = parsePlotValueLines(readMechanismFile(path, [] {}));
    } catch (const std::system_error& error) {
        report(err, "lorimel-cli: cannot open the values file " + lorimel::quoted(path) + ": " +
                        error.code().message() + "\n");
        return std::nullopt;
    } catch (const MemoryBudgetExceeded& error) {
        return invalid(error.what());
    } catch (const PlotError& error) {
        return invalid(error.what());
    }

    auto isIn = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const PlotValueLine& line : lines) {
        if (!isIn(variables.constants, line.name) && !isIn(variables.species, line.name))
            return invalid("values file line " + std::to_string(line.line) + ": " + line.name +
                           " is not a rate constant or species of the mechanism");
    }
    // A rate constant of 0 is a step that does not happen: its line has no place in the file.
    // A concentration of 0 stays, as a product's at the start of a reaction does.
    for (const PlotValueLine& line : lines) {
        // Species are left out of this test, so A at 0 passes and k1 at 0 does not.
        if (line.value == 0 && isIn(variables.constants, line.name))
            return invalid("values file line " + std::to_string(line.line) + ": the value of " +
                           line.name +
                           " is 0, and a rate constant must be positive (a step that does not "
                           "happen has no line)");
    }

    PlotValues values;
    for (const PlotValueLine& line : lines)
        values.emplace(line.name, line.value);
    VariableValues result;
    // Each list of names is paired with the vector it fills; pushing in the order of the names
    // makes constants[i] the value of variables.constants[i].
    for (const auto& [names, into] : {std::pair(&variables.constants, &result.constants),
                                      std::pair(&variables.species, &result.concentrations)}) {
        for (const std::string& name : *names) {
            const auto found = values.find(name);
            if (found == values.end())
                return invalid("no value for " + name +
                               " (every rate constant and species of the mechanism needs one)");
            into->push_back(found->second);
        }
    }
    return result;
}

} // namespace lorimel::cli
