/*
 * Lists the cycles of a mechanism, writes them as functions or constraints, or checks detailed
 * balance from the forces of the independent cycles. cyclesCommand reads the rate variables where
 * they are needed, hands constraints and code to their own functions, and otherwise builds the
 * whole text in memory before writing it. With a values file the rates yield numbers; without one
 * the text stays symbolic. Cycles and their computed values are kept in parallel vectors, so both
 * must come from the same list in the same order.
 */
#include "mode_commands.h"

#include "argument_bytes.h"
#include "cycle_values.h"
#include "derive_command.h"
#include "printed_output.h"

#include "cycles/cycle_constraints.h"
#include "cycles/cycle_fluxes.h"
#include "cycles/cycle_search.h"
#include "cycles/independent_cycles.h"
#include "cycles/link_rates.h"
#include "cycles/printers/cycle_forms.h"
#include "expressions/printers/language_names.h"
#include "model/rate_field.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel::cli {

namespace {

// Same number as the status for a usage error on the command line; constraintsCommand returns it
// when ConstraintError::choice() holds.
constexpr int exitUsage = 2;

// Past this many cycles only the independent set is listed, unless --all-cycles asks for all.
constexpr std::size_t mostListedCycles = 100000;

// A number for people: 12 significant digits; inf, -inf and nan spelled so.
std::string textNumber(long double value) {
    // Spelled out here because printf may write a nan with a sign or in another form, depending on
    // the platform.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // The longest result has a sign, 12 digits, a point and an exponent such as e-308, 19
    // characters in all, so 40 leave room.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", static_cast<double>(value));
    return buffer;
}

// A JSON number: 17 significant digits, enough to read the double back; null when not finite.
std::string jsonNumber(long double value) {
    // JSON has no spelling for infinity or nan, so a bare inf would make the whole output
    // unreadable to a parser.
    if (!std::isfinite(value))
        return "null";
    char buffer[40];
    // The extra digits show: 0.1 comes out as 0.10000000000000001 here and as 0.1 in textNumber.
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    return buffer;
}

// The separator fits the list to its place: a space for people, or a comma and space inside JSON
// brackets, where states 1, 2 and 3 become 1, 2, 3.
std::string stateList(const Cycle& cycle, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < cycle.states.size(); ++i) {
        if (i > 0)
            text += separator;
        text += std::to_string(cycle.states[i]);
    }
    return text;
}

// The product of the rate fields of one direction round the cycle (cycleDirections): the
// factor texts joined by '*', "0" where a step of it has no line.
std::string product(const MechanismGraph& graph, const Cycle& cycle, bool plus) {
    std::string text;
    bool first = true;
    for (const GraphDirection* direction : cycleDirections(graph, cycle, plus)) {
        // One missing direction makes the whole product zero, so the factors gathered so far are
        // dropped. Otherwise factors k1, k3*A and k5 give k1*k3*A*k5.
        if (direction == nullptr)
            return "0";
        text += (first ? "" : "*") + direction->factor;
        first = false;
    }
    return text;
}

// The cycles to list and what the header says of them.
struct ListedCycles {
    std::vector<Cycle> cycles;
    std::size_t independent = 0;
    bool complete = true; // false: more than mostListedCycles, the independent set listed
};

// The independent cycles are found first in either case: their number goes into the header, and
// they stand in for the full list when the search stops at its limit.
ListedCycles listedCycles(const MechanismGraph& graph, bool allCycles) {
    ListedCycles listed;
    std::vector<Cycle> independent = independentCycles(graph);
    listed.independent = independent.size();
    // With --all-cycles the limit is the largest size_t, which no list held in memory can reach.
    CycleSearch search =
        findCycles(graph, allCycles ? std::numeric_limits<std::size_t>::max() : mostListedCycles);
    listed.complete = search.complete;
    if (search.complete) {
        listed.cycles = std::move(search.cycles);
        // Marks those of the full list that belong to the independent set, which the text and the
        // JSON then show for each cycle.
        markIndependent(listed.cycles, independent);
    } else {
        // What the unfinished search found is thrown away, since a part of the cycles would depend
        // on the order of the search.
        listed.cycles = std::move(independent);
    }
    return listed;
}

// fluxes is null when no values were given. Otherwise it must have been computed from this same
// list, because entry c of one is read with entry c of the other.
std::string cyclesText(const MechanismGraph& graph, const ListedCycles& listed,
                       const CycleFluxes* fluxes) {
    std::string text;
    if (listed.complete) {
        // Three cycles with two independent give "3 cycles, 2 of them independent".
        text += std::to_string(listed.cycles.size()) +
                (listed.cycles.size() == 1 ? " cycle" : " cycles") + ", " +
                std::to_string(listed.independent) + " of them independent\n";
    } else {
        text += "more than " + std::to_string(mostListedCycles) + " cycles; the " +
                std::to_string(listed.independent) +
                " independent ones follow (--all-cycles lists every cycle)\n";
    }
    for (std::size_t c = 0; c < listed.cycles.size(); ++c) {
        const Cycle& cycle = listed.cycles[c];
        // Built once and used twice, in their own lines and in chi. The parentheses there are
        // needed because a product follows the slash: a/b*c would mean (a/b)*c.
        const std::string plus = product(graph, cycle, true);
        const std::string minus = product(graph, cycle, false);
        text += "\ncycle " + stateList(cycle, " ") + (cycle.independent ? " (independent)" : "") +
                "\n  Pi+ = " + plus + "\n  Pi- = " + minus + "\n  chi = ln((" + plus + ")/(" +
                minus + "))\n";
        if (fluxes != nullptr) {
            const CycleValues& values = fluxes->cycles[c];
            text += "  at these values: Pi+ = " + textNumber(values.piPlus) +
                    ", Pi- = " + textNumber(values.piMinus) +
                    ", chi = " + textNumber(values.force) +
                    "\n  J+ = " + textNumber(values.fluxPlus) +
                    ", J- = " + textNumber(values.fluxMinus) +
                    ", J = " + textNumber(values.netFlux) + "\n";
        }
    }
    // Without values the symbolic part is the whole text; fractions and step fluxes exist only as
    // numbers.
    if (fluxes == nullptr)
        return text;
    text += "\nstate fractions\n";
    // The vector counts from 0 and the states from 1, so entry 0 is printed as p1.
    for (std::size_t state = 0; state < fluxes->fractions.size(); ++state)
        text +=
            "  p" + std::to_string(state + 1) + " = " + textNumber(fluxes->fractions[state]) + "\n";
    text += "\nnet flux of each step, from its lower to its upper state\n";
    // linkFluxes runs parallel to graph.links(). The sign carries the direction: -0.5 on the step
    // 1 -> 2 is a net flux of 0.5 from 2 to 1.
    for (std::size_t link = 0; link < graph.links().size(); ++link)
        text += "  " + std::to_string(graph.links()[link].lowerState) + " -> " +
                std::to_string(graph.links()[link].upperState) + ": " +
                textNumber(fluxes->linkFluxes[link]) + "\n";
    return text;
}

// Takes the fluxes by reference, as this layout has no symbolic variant: each cycle is written
// with its numbers. As in cyclesText, they must belong to the same list.
std::string cyclesJson(const MechanismGraph& graph, const ListedCycles& listed,
                       const CycleFluxes& fluxes) {
    std::string text = "{\"cycles\": [";
    for (std::size_t c = 0; c < listed.cycles.size(); ++c) {
        const CycleValues& values = fluxes.cycles[c];
        // The comma goes before each entry but the first, since JSON allows none after the last.
        text += std::string(c > 0 ? "," : "") + "\n  {\"states\": [" +
                stateList(listed.cycles[c], ", ") +
                "], \"independent\": " + (listed.cycles[c].independent ? "true" : "false") +
                ", \"pi_plus\": " + jsonNumber(values.piPlus) +
                ", \"pi_minus\": " + jsonNumber(values.piMinus) +
                ", \"force\": " + jsonNumber(values.force) +
                ", \"flux_plus\": " + jsonNumber(values.fluxPlus) +
                ", \"flux_minus\": " + jsonNumber(values.fluxMinus) +
                ", \"net_flux\": " + jsonNumber(values.netFlux) + "}";
    }
    // An empty list closes on the same line, giving "cycles": [], while a filled one closes on a
    // new line below its entries.
    text += listed.cycles.empty() ? "],\n \"fractions\": [" : "\n ],\n \"fractions\": [";
    for (std::size_t state = 0; state < fluxes.fractions.size(); ++state)
        text += (state > 0 ? ", " : "") + jsonNumber(fluxes.fractions[state]);
    text += "],\n \"steps\": [";
    for (std::size_t link = 0; link < graph.links().size(); ++link)
        text += std::string(link > 0 ? "," : "") +
                "\n  {\"from\": " + std::to_string(graph.links()[link].lowerState) +
                ", \"to\": " + std::to_string(graph.links()[link].upperState) +
                ", \"net_flux\": " + jsonNumber(fluxes.linkFluxes[link]) + "}";
    text += graph.links().empty() ? "]}\n" : "\n ]}\n";
    return text;
}

// The independent cycles whose force does not vanish, one a line with its force.
std::string detailedBalanceText(const std::vector<Cycle>& independent,
                                const std::vector<CycleValues>& forces, bool& balanced) {
    // forces[c] must be the force of independent[c]. Testing this set is enough: any other cycle
    // is a signed combination of these, and its force is the same combination of theirs, so it
    // vanishes when they do.
    std::string unbalanced;
    for (std::size_t c = 0; c < independent.size(); ++c)
        if (!isBalanced(forces[c].force))
            unbalanced += "  " + stateList(independent[c], " ") +
                          ": chi = " + textNumber(forces[c].force) + "\n";
    // The caller turns this into the exit status. A mechanism without cycles adds no line here, so
    // it counts as balanced, with 0 independent cycles in the message.
    balanced = unbalanced.empty();
    if (balanced)
        return "detailed balance holds: the force of each of the " +
               std::to_string(independent.size()) +
               " independent cycles vanishes at these values (|chi| <= 1e-12)\n";
    return "detailed balance fails: these independent cycles have a force (|chi| > 1e-12) at "
           "these values\n" +
           unbalanced;
}

// Nothing comes back for Text and Json, which tells cyclesCommand to write those itself. The
// switch has no default, so a compiler can warn when a new Format is not handled.
std::optional<OutputLanguage> languageOf(CyclesOptions::Format format) {
    switch (format) {
    case CyclesOptions::Format::Matlab:
        return OutputLanguage::Matlab;
    case CyclesOptions::Format::Python:
        return OutputLanguage::Python;
    case CyclesOptions::Format::Sympy:
        return OutputLanguage::Sympy;
    case CyclesOptions::Format::Latex:
        return OutputLanguage::Latex;
    case CyclesOptions::Format::Text:
    case CyclesOptions::Format::Json:
        break;
    }
    return std::nullopt;
}

// Goes to err so that code or JSON on out stays parseable. The text for people does not need it,
// as its first line already says so.
void sayOnlyIndependent(std::FILE* err) {
    report(err, "lorimel-cli: more than " + std::to_string(mostListedCycles) +
                    " cycles; only the independent ones are listed (--all-cycles lists every "
                    "cycle)\n");
}

// --cycles --format LANG: the functions of K and C.
int cycleFormCommand(const CliOptions& options, OpenedMechanism& mechanism,
                     const RateVariables& variables, OutputLanguage language, std::FILE* out,
                     std::FILE* err) {
    const Workspace& workspace = mechanism.workspace;
    const CycleMechanism cycleMechanism{workspace.transitionList, workspace.mechanismGraph,
                                        variables};
    try {
        const ListedCycles listed =
            listedCycles(workspace.mechanismGraph, options.cycles->allCycles);
        if (language == OutputLanguage::Latex) {
            // Counted before anything is written, so a refusal leaves no partial output. The count
            // is of the cycles listed, which may be the independent set alone; a sum of exactly
            // the limit is still written.
            const std::size_t terms = cycleFormTermCount(cycleMechanism, listed.cycles);
            if (terms > mostCycleLatexTerms) {
                report(err, "lorimel-cli: the LaTeX form holds at most " +
                                std::to_string(mostCycleLatexTerms) +
                                " terms, since no page holds a longer sum, and these sums have " +
                                std::to_string(terms) +
                                "; --format python or sympy writes them for further work\n");
                return exitFailure;
            }
        }
        // Comes after the LaTeX limit, so a refused form gives one message and not two.
        if (!listed.complete)
            sayOnlyIndependent(err);
        // The form is written straight into the sink instead of being built as one string first,
        // and inside the try, so a bad_alloc that leaves the writer is reported too.
        return writePrintedOutput(options, out, err, [&](ByteSink& sink) {
            writeCycleForm(cycleMechanism, listed.cycles, language, options.cycles->wholeDocument,
                           sink);
        });
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
}

// A JSON string: quotes, backslashes and control bytes escaped, other bytes as they are.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // Through unsigned char because char may be signed: a UTF-8 byte such as 0xC3 would
            // then be negative, fall below 0x20 and be escaped by mistake.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// --cycles --constrain: one rate constant of each independent cycle in terms of the others.
int constraintsCommand(const CliOptions& options, OpenedMechanism& mechanism,
                       const RateVariables& variables, std::FILE* out, std::FILE* err) {
    const MechanismGraph& graph = mechanism.workspace.mechanismGraph;
    ConstraintSpelling spelling;
    for (std::size_t c = 0; c < variables.constants.size(); ++c)
        spelling.constants.push_back(isPythonIdentifier(variables.constants[c])
                                         ? variables.constants[c]
                                         : "K[" + std::to_string(variables.firstLine[c]) + "]");
    for (std::size_t s = 0; s < variables.species.size(); ++s)
        spelling.species.push_back(isPythonIdentifier(variables.species[s])
                                       ? variables.species[s]
                                       : "C[" + std::to_string(s) + "]");
    // Empty entries are passed on as well, so each name keeps its position in the list.
    std::vector<std::string> named;
    for (const QString& name : *options.cycles->constrain)
        named.push_back(argumentBytes(name));
    const std::vector<Cycle> independent = independentCycles(graph);
    std::vector<CycleConstraint> constraints;
    try {
        constraints = balanceConstraints(graph, variables, independent, named, spelling);
    } catch (const ConstraintError& error) {
        report(err, std::string("lorimel-cli: --constrain: ") + error.what() + "\n");
        // The message is the same either way; only the status tells a fault in the choice of
        // constants from other failures.
        return error.choice() ? exitUsage : exitFailure;
    }
    std::string text;
    // Json alone has a layout of its own here; every other format takes the text branch.
    if (options.cycles->format == CyclesOptions::Format::Json) {
        text = "{\"constraints\": [";
        for (std::size_t i = 0; i < constraints.size(); ++i)
            text += std::string(i > 0 ? "," : "") +
                    "\n  {\"constant\": " + jsonString(constraints[i].constant) +
                    ", \"value_of\": " + jsonString(constraints[i].valueOf) + "}";
        text += constraints.empty() ? "]}\n" : "\n ]}\n";
    } else {
        text = std::to_string(independent.size()) +
               (independent.size() == 1 ? " independent cycle" : " independent cycles") +
               "; detailed balance holds when\n";
        // constraint.cycle is an index into independent, so that vector must stay unchanged after
        // balanceConstraints has used it.
        for (const CycleConstraint& constraint : constraints)
            text += "  " + constraint.constant + " = " + constraint.valueOf + "  (cycle " +
                    stateList(independent[constraint.cycle], " ") + ")\n";
    }
    return writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(text); });
}

} // namespace

// Needs options.cycles to be set. The result is the exit status: success only when the output was
// written and, in the check, detailed balance holds.
int cyclesCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err) {
    const CyclesOptions& cycles = *options.cycles;
    const Workspace& workspace = mechanism.workspace;
    const MechanismGraph& graph = workspace.mechanismGraph;
    const std::optional<OutputLanguage> language = languageOf(cycles.format);
    RateVariables variables;
    // A plain listing skips this step: it prints the factor texts as they stand in the graph, so
    // it does not stop at a rate field that readRateVariables rejects.
    if (cycles.valuesPath || language || cycles.constrain) {
        try {
            variables = readRateVariables(workspace.transitionList);
        } catch (const InvalidRateField& fault) {
            report(err, "Invalid Input File\n" + mechanism.name + ":" +
                            std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
            return exitFailure;
        }
    }
    // Tested before the language, so when both are set the constraints are written and the
    // functions are not.
    if (cycles.constrain)
        return constraintsCommand(options, mechanism, variables, out, err);
    if (language)
        return cycleFormCommand(options, mechanism, variables, *language, out, err);
    // Stays empty without a values file, which is what keeps the listing symbolic below.
    std::optional<LinkRates> rates;
    if (cycles.valuesPath) {
        const std::optional<VariableValues> values =
            readVariableValues(argumentBytes(*cycles.valuesPath), variables, err);
        // readVariableValues has already reported the reason on err.
        if (!values)
            return exitFailure;
        rates = linkRates(graph, variables, values->constants, values->concentrations);
    }

    std::string text;
    // Only the check can clear this; a listing leaves it true and so ends with the status of its
    // writing.
    bool balanced = true;
    try {
        if (cycles.mode == CyclesOptions::Mode::CheckDetailedBalance) {
            const std::vector<Cycle> independent = independentCycles(graph);
            // The check and the JSON listing below both work on numbers, so both need a values
            // file to have been read above.
            text =
                detailedBalanceText(independent, cycleForces(graph, *rates, independent), balanced);
        } else {
            const ListedCycles listed = listedCycles(graph, cycles.allCycles);
            std::optional<CycleFluxes> fluxes;
            // Computed from the list that is printed, after any fallback to the independent set,
            // so the two agree entry by entry.
            if (rates)
                fluxes = evaluateCycles(graph, *rates, listed.cycles);
            if (cycles.format == CyclesOptions::Format::Json) {
                if (!listed.complete)
                    sayOnlyIndependent(err);
                text = cyclesJson(graph, listed, *fluxes);
            } else {
                text = cyclesText(graph, listed, fluxes ? &*fluxes : nullptr);
            }
        }
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
    // A failed write comes first: its status is returned whatever the check found.
    if (const int written =
            writePrintedOutput(options, out, err, [&](ByteSink& sink) { sink.write(text); });
        written != exitSuccess)
        return written;
    // The report is already written at this point, so an unbalanced mechanism gives both the full
    // text and a failing status that a script can test.
    return balanced ? exitSuccess : exitFailure;
}

} // namespace lorimel::cli
