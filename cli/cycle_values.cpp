#include "cycle_values.h"

#include "opened_mechanism.h"

#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "plots/plot_values.h"
#include "support/quoted.h"
#include "support/trimmed.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace lorimel::cli {

namespace {

// The first line of the values file that names something other than `known` (as
// parsePlotValues reads its lines), with its number; 0 when every name is known.
template <typename Known>
std::size_t lineOfUnknownName(std::string_view text, const Known& known, std::string& name) {
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        name = std::string(line.substr(0, line.find_first_of(" \t=")));
        if (!known(name))
            return lineNumber;
    }
    return 0;
}

} // namespace

std::optional<VariableValues> readVariableValues(const std::string& path,
                                                 const RateVariables& variables, std::FILE* err) {
    auto invalid = [&](const std::string& reason) {
        report(err, "Invalid Values File\n" + path + ": " + reason + "\n");
        return std::nullopt;
    };
    std::string text;
    PlotValues values;
    try {
        text = readMechanismFile(path, [] {});
        values = parsePlotValues(text);
    } catch (const std::system_error& error) {
        report(err, "lorimel-cli: cannot open the values file " + lorimel::quoted(path) + ": " +
                        error.code().message() + "\n");
        return std::nullopt;
    } catch (const MemoryBudgetExceeded& error) {
        return invalid(error.what());
    } catch (const PlotError& error) {
        return invalid(error.what());
    }

    auto isVariable = [&](const std::string& name) {
        return std::find(variables.constants.begin(), variables.constants.end(), name) !=
                   variables.constants.end() ||
               std::find(variables.species.begin(), variables.species.end(), name) !=
                   variables.species.end();
    };
    std::string unknown;
    if (const std::size_t line = lineOfUnknownName(text, isVariable, unknown); line != 0)
        return invalid("values file line " + std::to_string(line) + ": " + unknown +
                       " is not a rate constant or species of the mechanism");

    // A rate constant of 0 is a step that does not happen: its line has no place in the file.
    // A concentration of 0 stays, as a product's at the start of a reaction does.
    auto isConstant = [&](const std::string& name) {
        return std::find(variables.constants.begin(), variables.constants.end(), name) !=
               variables.constants.end();
    };
    std::string zero;
    if (const std::size_t line = lineOfUnknownName(
            text,
            [&](const std::string& name) {
                const auto found = values.find(name);
                return !(isConstant(name) && found != values.end() && found->second == 0);
            },
            zero);
        line != 0)
        return invalid("values file line " + std::to_string(line) + ": the value of " + zero +
                       " is 0, and a rate constant must be positive (a step that does not "
                       "happen has no line)");

    VariableValues result;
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
