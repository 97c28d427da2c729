/*
 * Makes generated code compute one rate constant of each independent cycle from the others.
 * balanceLines composes the assignments and an anchor, the text that marks the line they must
 * precede; writeWithBalance then runs the generator through an InsertingSink, which finds that
 * line in the byte stream and puts the assignments in front of it. The place matters because the
 * constants have to be replaced before the generated code reads them. The sink refers to the
 * BalanceLines without copying, so they must live until writing ends.
 */
#include "detailed_balance.h"

#include "argument_bytes.h"
#include "derive_command.h"

#include "cycles/cycle_constraints.h"
#include "cycles/independent_cycles.h"
#include "model/rate_field.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lorimel::cli {

namespace {

constexpr int exitUsage = 2;

// MATLAB writes powers with '^' where Python writes "**"; no spelling holds "**" otherwise.
std::string matlabPowers(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // At the last character compare sees one character and cannot match, so nothing is read
        // past the end. "K(1)*K(2)**2" becomes "K(1)*K(2)^2": the single '*' is copied, and the
        // extra increment skips the second star of the pair.
        if (value.compare(i, 2, "**") == 0) {
            text += '^';
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

std::string cycleStates(const Cycle& cycle) {
    std::string text;
    for (std::int32_t state : cycle.states) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(state);
    }
    return text;
}

// Passes the bytes on, holding back those of an unfinished line until the anchor line is met;
// the balance lines go out just before it.
class InsertingSink : public ByteSink {
public:
    InsertingSink(ByteSink& next, const BalanceLines& lines) : next_(next), lines_(lines) {}

    // The generator may split its output anywhere. If "k1 = " and "K[0]\n" arrive separately, the
    // first piece is held, and the anchor " = K[" is recognized once the newline completes the
    // line.
    void write(std::string_view bytes) override {
        // Only the first anchor line counts; from then on bytes go straight through, so later
        // lines that look alike get no second copy.
        if (inserted_) {
            next_.write(bytes);
            return;
        }
        held_.append(bytes);
        std::size_t start = 0;
        for (std::size_t end = held_.find('\n'); end != std::string::npos;
             end = held_.find('\n', start)) {
            const std::string_view line(held_.data() + start, end - start);
            if (isAnchor(line)) {
                // Three writes in this order: the lines before the anchor, the balance lines with
                // the anchor line's indent, then the anchor line and whatever followed it. `line`
                // is a view into held_, so held_ may be cleared only after them.
                next_.write(std::string_view(held_).substr(0, start));
                writeLines(line.substr(0, line.find_first_not_of(' ')));
                next_.write(std::string_view(held_).substr(start));
                held_.clear();
                inserted_ = true;
                return;
            }
            start = end + 1;
        }
        // `start` is now just past the last newline: the complete lines go out, and the unfinished
        // rest waits for the next write.
        next_.write(std::string_view(held_).substr(0, start));
        held_.erase(0, start);
    }

    // Passes on what is still held.
    void finish() {
        // A last line without a newline is passed on without being tested, so the anchor has to be
        // on a line that ends in one.
        if (!held_.empty())
            next_.write(held_);
        held_.clear();
    }

private:
    bool isAnchor(std::string_view line) const {
        // The SymPy anchor "K = [" must open its line, so that a longer name ending in K does not
        // match. The other anchors follow a name and may be anywhere in the line.
        const std::size_t at = line.find(lines_.anchor);
        return lines_.atLineStart ? at == 0 : at != std::string_view::npos;
    }

    // Repeats the indent on each line, which keeps the assignments inside an indented Python
    // function body. Text after the last newline would be dropped, so every piece that
    // balanceLines adds ends with one.
    void writeLines(std::string_view indent) {
        std::string text;
        std::size_t start = 0;
        for (std::size_t end = lines_.lines.find('\n'); end != std::string::npos;
             end = lines_.lines.find('\n', start)) {
            text.append(indent).append(lines_.lines, start, end + 1 - start);
            start = end + 1;
        }
        next_.write(text);
    }

    ByteSink& next_;
    const BalanceLines& lines_;
    std::string held_;
    bool inserted_ = false;
};

} // namespace

int balanceLines(const CliOptions& options, const OpenedMechanism& mechanism, BalancedOutput output,
                 std::optional<BalanceLines>& balance, std::FILE* err) {
    // `balance` stays as the caller passed it; when it is empty, writeWithBalance writes the
    // output unchanged.
    if (!options.detailedBalance)
        return exitSuccess;
    // Engaged before the checks below, so after a failure status the optional holds incomplete
    // lines. Callers must go by the status, not by whether it has a value.
    BalanceLines& lines = balance.emplace();
    const Workspace& workspace = mechanism.workspace;
    RateVariables variables;
    try {
        variables = readRateVariables(workspace.transitionList);
    } catch (const InvalidRateField& fault) {
        report(err, "Invalid Input File\n" + mechanism.name + ":" +
                        std::to_string(fault.lineNumber()) + ": " + fault.reason() + "\n");
        return exitFailure;
    }
    const bool script = output == BalancedOutput::Script;
    if (script && !variables.species.empty()) {
        report(err, "lorimel-cli: --detailed-balance: the script takes each rate field as one "
                    "name, and these fields carry concentrations; --rate-law STEP "
                    "--detailed-balance takes the constraints\n");
        return exitUsage;
    }
    const MechanismGraph& graph = workspace.mechanismGraph;
    const std::vector<Cycle> independent = independentCycles(graph);
    if (independent.empty()) {
        report(err, "lorimel-cli: --detailed-balance: the mechanism has no cycle, so detailed "
                    "balance constrains none of its rate constants\n");
        return exitUsage;
    }
    const OutputLanguage language = options.form.language;
    const bool matlab = language == OutputLanguage::Matlab;
    // The SymPy script spells the names; the other outputs read K by line. The script reads
    // every line of a name, so the last one gives its value; the rate law reads the first.
    const bool byName = script && language == OutputLanguage::Sympy;
    std::vector<std::size_t> valueLine = variables.firstLine;
    if (script)
        for (std::size_t line = 0; line < variables.lines.size(); ++line)
            valueLine[variables.lines[line].constant] = line;
    // MATLAB counts from 1 and uses parentheses: index 2 of K is "K(3)" there and "K[2]" in the
    // other languages.
    auto element = [&](const char* vector, std::size_t index) {
        std::string text = vector;
        text += matlab ? '(' : '[';
        text += std::to_string(matlab ? index + 1 : index);
        text += matlab ? ')' : ']';
        return text;
    };
    // The entries follow the order of variables.constants and variables.species, which is how a
    // formula finds the spelling of its factors.
    ConstraintSpelling spelling;
    for (std::size_t c = 0; c < variables.constants.size(); ++c)
        spelling.constants.push_back(byName ? variables.constants[c] : element("K", valueLine[c]));
    for (std::size_t s = 0; s < variables.species.size(); ++s)
        spelling.species.push_back(element("C", s));
    std::vector<std::string> named;
    for (const QString& name : *options.detailedBalance)
        named.push_back(argumentBytes(name));
    std::vector<CycleConstraint> constraints;
    try {
        constraints = balanceConstraints(graph, variables, independent, named, spelling);
    } catch (const ConstraintError& error) {
        report(err, std::string("lorimel-cli: --detailed-balance: ") + error.what() + "\n");
        // choice() separates a fault in the constants the user named, a usage error, from one that
        // lies in the mechanism.
        return error.choice() ? exitUsage : exitFailure;
    }

    const std::string comment = matlab ? "%" : "#";
    lines.lines = comment +
                  " Detailed balance: each constant below is computed from the others, so that the "
                  "rate\n" +
                  comment + "   constants round its cycle multiply to the same product each way.\n";
    if (byName) {
        lines.anchor = "K = [";
        lines.atLineStart = true;
    } else {
        // Matches the first line that takes an element out of K. The assignments overwrite
        // elements of K, so they have to stand before it.
        lines.anchor = matlab ? " = K(" : " = K[";
        // Has to precede the assignments added below, which would otherwise change the list the
        // caller passed, or fail on a tuple.
        if (!matlab && language == OutputLanguage::Python)
            lines.lines += "K = list(K)  # the caller's K stays as it is\n";
    }
    for (const CycleConstraint& constraint : constraints) {
        const std::string value = matlab ? matlabPowers(constraint.valueOf) : constraint.valueOf;
        // constraint.cycle is an index into `independent`, so that vector must keep the order it
        // had when balanceConstraints received it.
        const std::string note = constraint.constant + " balances cycle " +
                                 cycleStates(independent[constraint.cycle]) + "\n";
        if (byName) {
            lines.lines += constraint.constant + " = " + value + "  # " + note;
            continue;
        }
        // Every line of the constant takes the value, whichever of them the output reads.
        const auto c = static_cast<std::uint32_t>(
            std::find(variables.constants.begin(), variables.constants.end(), constraint.constant) -
            variables.constants.begin());
        for (std::size_t line = 0; line < variables.lines.size(); ++line)
            if (variables.lines[line].constant == c)
                lines.lines +=
                    element("K", line) + " = " + value + (matlab ? "; % " : "  # ") + note;
    }
    return exitSuccess;
}

void writeWithBalance(const std::optional<BalanceLines>& lines, ByteSink& sink,
                      const std::function<void(ByteSink&)>& write) {
    if (!lines) {
        write(sink);
        return;
    }
    InsertingSink inserting(sink, *lines);
    write(inserting);
    // InsertingSink has no destructor that flushes, so without this call an unfinished last line
    // would be lost.
    inserting.finish();
}

} // namespace lorimel::cli
