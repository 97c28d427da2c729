#include "form_command.h"

#include "derive_command.h"
#include "expressions/printers/compact_script.h"
#include "expressions/printers/latex_printer.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/printers/python_printer.h"
#include "expressions/printers/sympy_printer.h"
#include "expressions/printers/term_matrix.h"
#include "expressions/script_writer.h"
#include "plain_file_sink.h"
#include "script_name_warning.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"

#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

namespace lorimel::cli {

namespace {

// Prints the script as it is made. A write that fails raises std::system_error with its
// errno, which stops the work.
class StreamSink : public ByteSink {
public:
    explicit StreamSink(std::FILE* out) : out_(out) {}
    void write(std::string_view block) override {
        if (std::fwrite(block.data(), 1, block.size(), out_) != block.size())
            fail();
    }
    // Hands on what the stream still holds.
    void finish() {
        if (std::fflush(out_) != 0)
            fail();
    }

private:
    [[noreturn]] static void fail() {
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
    }
    std::FILE* out_;
};

std::unique_ptr<ScriptPrinter> printerFor(const OutputForm& form,
                                          const TransitionList& transitions) {
    switch (form.language) {
    case OutputLanguage::Matlab:
        return std::make_unique<MatlabPrinter>(form.shape == OutputForm::Shape::Split
                                                   ? MatlabPrinter::Shape::Split
                                                   : MatlabPrinter::Shape::Expanded);
    case OutputLanguage::Python:
        return std::make_unique<PythonPrinter>();
    case OutputLanguage::Sympy:
        return std::make_unique<SympyPrinter>();
    case OutputLanguage::Latex:
        break;
    }
    return std::make_unique<LatexPrinter>(transitions, form.wholeDocument);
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
    const TermMatrixPrinter counter(workspace.transitionList, stateCountOf(workspace));
    CountingSink nowhere;
    writeTerms(options, workspace, nowhere, counter);
    std::uint64_t terms = 0;
    for (std::uint64_t count : counter.layout().termCounts)
        terms += count;
    if (terms <= LatexPrinter::mostTerms)
        return std::nullopt;
    return "lorimel-cli: the LaTeX form holds at most " + std::to_string(LatexPrinter::mostTerms) +
           " terms, since no page holds a longer sum, and the numerators of this mechanism have " +
           std::to_string(terms) + "; --format python or sympy writes them for further work\n";
}

// Where the data shape puts its term matrix: beside the script, with the extension .terms,
// where the script looks for it.
QString termsPathOf(const QString& scriptPath) {
    const QFileInfo info(scriptPath);
    return info.path() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".terms");
}

int cannotWrite(std::FILE* err, const QString& path) {
    report(err, "Invalid Output File\nlorimel-cli: cannot write \"" + local(path) + "\"\n");
    return exitFailure;
}

int writeData(const CliOptions& options, Workspace& workspace, const ScriptPrinter& printer,
              std::FILE* err) {
    const QString scriptPath = *options.outputPath;
    const QString termsPath = termsPathOf(scriptPath);
    PlainFileSink terms(termsPath);
    PlainFileSink script(scriptPath);
    if (!terms.open())
        return cannotWrite(err, termsPath);
    if (!script.open())
        return cannotWrite(err, scriptPath);
    const TermMatrixPrinter matrix(workspace.transitionList, stateCountOf(workspace));
    try {
        writeTerms(options, workspace, terms, matrix);
        ScriptWriter writer(script);
        printer.writeDataScript(writer, matrix.layout());
        writer.flush();
    } catch (...) {
        terms.cancel();
        script.cancel();
        throw;
    }
    if (!terms.commit())
        return cannotWrite(err, termsPath);
    if (!script.commit())
        return cannotWrite(err, scriptPath);
    return exitSuccess;
}

int writeForm(const CliOptions& options, Workspace& workspace, std::FILE* out, std::FILE* err) {
    const OutputForm& form = options.form;
    if (form.language == OutputLanguage::Latex) {
        if (auto refusal = latexRefusal(options, workspace)) {
            report(err, *refusal);
            return exitFailure;
        }
    }
    const std::unique_ptr<ScriptPrinter> printer = printerFor(form, workspace.transitionList);
    if (form.shape == OutputForm::Shape::Data)
        return writeData(options, workspace, *printer, err);

    auto writeTo = [&](ByteSink& sink) {
        if (form.shape == OutputForm::Shape::Compact)
            writeCompactScript(sink, workspace.transitionList, stateCountOf(workspace), *printer);
        else
            writeTerms(options, workspace, sink, *printer);
    };
    if (options.outputPath) {
        PlainFileSink file(*options.outputPath);
        if (!file.open())
            return cannotWrite(err, *options.outputPath);
        try {
            writeTo(file);
        } catch (...) {
            file.cancel();
            throw;
        }
        if (!file.commit())
            return cannotWrite(err, *options.outputPath);
        return exitSuccess;
    }
    StreamSink sink(out);
    writeTo(sink);
    sink.finish();
    return exitSuccess;
}

} // namespace

int formCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err) {
    Workspace& workspace = mechanism.workspace;
    const OutputForm& form = options.form;
    // The compact MATLAB and Python scripts and the data scripts read the rate constants from
    // K alone; the others spell the names.
    const bool spellsNames =
        form.shape == OutputForm::Shape::Expanded || form.shape == OutputForm::Shape::Split ||
        (form.shape == OutputForm::Shape::Compact && form.language == OutputLanguage::Sympy);
    if (spellsNames)
        warnAboutScriptNames(workspace.transitionList, form.language, err);
    try {
        return writeForm(options, workspace, out, err);
    } catch (const std::bad_alloc& error) {
        return notEnoughMemory(mechanism, error, err);
    } catch (const std::system_error& error) {
        // A write failed: the work stopped there, and a file keeps its old bytes.
        if (options.outputPath) {
            report(err, "Invalid Output File\nlorimel-cli: " + std::string(error.what()) + "\n");
        } else {
            report(err, std::string("lorimel-cli: cannot write the output: ") +
                            std::strerror(error.code().value()) + "\n");
        }
        return exitFailure;
    }
}

} // namespace lorimel::cli
