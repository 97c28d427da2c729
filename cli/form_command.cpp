#include "form_command.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "detailed_balance.h"
#include "expressions/printers/compact_script.h"
#include "expressions/printers/latex_printer.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/printers/python_printer.h"
#include "expressions/printers/sympy_printer.h"
#include "expressions/printers/term_matrix.h"
#include "expressions/script_writer.h"
#include "mode_commands.h"
#include "plain_file_sink.h"
#include "printed_output.h"
#include "save_to_output_file.h"
#include "script_name_warning.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
#include "trees/tree_count.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace lorimel::cli {

namespace {

std::unique_ptr<ScriptPrinter> printerFor(const OutputForm& form, const TransitionList& transitions,
                                          FormNames names) {
    switch (form.language) {
    case OutputLanguage::Matlab:
        return std::make_unique<MatlabPrinter>(form.shape == OutputForm::Shape::Split
                                                   ? MatlabPrinter::Shape::Split
                                                   : MatlabPrinter::Shape::Expanded,
                                               std::move(names));
    case OutputLanguage::Python:
        return std::make_unique<PythonPrinter>(std::move(names));
    case OutputLanguage::Sympy:
        return std::make_unique<SympyPrinter>(std::move(names));
    case OutputLanguage::Latex:
        break;
    }
    return std::make_unique<LatexPrinter>(transitions, form.wholeDocument, std::move(names));
}

std::int32_t stateCountOf(const Workspace& workspace) {
    return static_cast<std::int32_t>(workspace.kineticMatrix.size());
}

// The expanded terms, from the patterns or from the directed trees, through `printer`.
void writeTerms(const CliOptions& options, Workspace& workspace, ByteSink& sink,
                const ScriptPrinter& printer) {
    if (options.directed)
        writeDirectedScript(workspace, sink, printer);
    else
        runMechanismScript(workspace, sink, printer);
}

// Why the LaTeX form of the mechanism would not fit on pages, or nothing. The terms are counted
// by the term matrix's printer, whose bytes go nowhere.
std::optional<std::string> latexRefusal(const CliOptions& options, Workspace& workspace) {
    auto refusal = [](const std::string& terms) {
        return "lorimel-cli: the LaTeX form holds at most " +
               std::to_string(LatexPrinter::mostTerms) +
               " terms, since no page holds a longer sum, and the numerators of this mechanism "
               "have " +
               terms + "; --format python or sympy writes them for further work\n";
    };
    // Where every step goes both ways, each tree is a term of every state: no need to make them.
    const auto states = static_cast<long double>(stateCountOf(workspace));
    if (const std::optional<TreeCount> trees = countSpanningTrees(workspace.linkMatrix);
        trees && trees->approximate * states > static_cast<long double>(LatexPrinter::mostTerms))
        return refusal(trees->decimal + " times " + std::to_string(stateCountOf(workspace)));
    const TermMatrixPrinter counter(workspace.transitionList, stateCountOf(workspace));
    CountingSink nowhere;
    writeTerms(options, workspace, nowhere, counter);
    std::uint64_t terms = 0;
    for (std::uint64_t count : counter.layout().termCounts)
        terms += count;
    if (terms <= LatexPrinter::mostTerms)
        return std::nullopt;
    return refusal(std::to_string(terms));
}

// Where the data shape puts its term matrix: beside the script, with the extension .terms
// in place of the script's own, where the script looks for it.
std::string termsPathOf(const std::string& scriptPath) {
    const std::size_t name = scriptPath.rfind('/') + 1; // 0 without a folder
    const std::size_t dot = scriptPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > name;
    return (hasExtension ? scriptPath.substr(0, dot) : scriptPath) + ".terms";
}

// The data shape's two files, the term matrix and the script that reads it, each replaced only
// once whole; on any failure the old files stay as they were.
int writeData(const CliOptions& options, Workspace& workspace, const ScriptPrinter& printer,
              std::FILE* err) {
    const std::string scriptPath = argumentBytes(*options.outputPath);
    const std::string termsPath = termsPathOf(scriptPath);
    std::string current = termsPath; // the file a failure is about
    return saveToOutputFile(current, err, [&] {
        PlainFileSink terms(termsPath);
        current = scriptPath;
        PlainFileSink script(scriptPath);
        // The term matrix first: the script needs its counts. Both files are replaced only once
        // both are whole.
        current = termsPath;
        const TermMatrixPrinter matrix(workspace.transitionList, stateCountOf(workspace));
        writeTerms(options, workspace, terms, matrix);
        current = scriptPath;
        ScriptWriter writer(script);
        printer.writeDataScript(writer, matrix.layout());
        writer.flush();
        current = termsPath;
        terms.commit();
        current = scriptPath;
        script.commit();
        return exitSuccess;
    });
}

int writeForm(const CliOptions& options, Workspace& workspace, FormNames names,
              const std::optional<BalanceLines>& balance, std::FILE* out, std::FILE* err) {
    const OutputForm& form = options.form;
    if (form.language == OutputLanguage::Latex) {
        if (auto refusal = latexRefusal(options, workspace)) {
            report(err, *refusal);
            return exitFailure;
        }
    }
    const std::unique_ptr<ScriptPrinter> printer =
        printerFor(form, workspace.transitionList, std::move(names));
    if (form.shape == OutputForm::Shape::Data)
        return writeData(options, workspace, *printer, err);

    auto writeTo = [&](ByteSink& printed) {
        writeWithBalance(balance, printed, [&](ByteSink& sink) {
            if (form.shape == OutputForm::Shape::Compact)
                writeCompactScript(sink, workspace.transitionList, stateCountOf(workspace),
                                   *printer);
            else
                writeTerms(options, workspace, sink, *printer);
        });
    };
    return writePrintedOutput(options, out, err, writeTo);
}

} // namespace

int formCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    if (options.form.sbml)
        return sbmlCommand(options, mechanism, out, err);
    Workspace& workspace = mechanism.workspace;
    const OutputForm& form = options.form;
    // The compact MATLAB and Python scripts and the data scripts read the rate constants from
    // K alone; the others spell the names.
    const bool spellsNames =
        form.shape == OutputForm::Shape::Expanded || form.shape == OutputForm::Shape::Split ||
        (form.shape == OutputForm::Shape::Compact && form.language == OutputLanguage::Sympy);
    // The forms take concentrations where the rate fields carry them, and name the states.
    FormNames names = formNames(workspace.transitionList, mechanism.stateNames);
    if (spellsNames)
        warnAboutFormNames(workspace.transitionList, names, form.language, err);
    std::optional<BalanceLines> balance;
    if (const int status = balanceLines(options, mechanism, BalancedOutput::Script, balance, err);
        status != exitSuccess)
        return status;
    try {
        return writeForm(options, workspace, std::move(names), balance, out, err);
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    }
}

} // namespace lorimel::cli
