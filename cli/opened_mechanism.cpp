/*
 * Reads a mechanism file, parses it into a workspace and gathers what the modes need besides: its
 * texts, misreadings, state names and steps. A fault of the file ends as a message on `err` and an
 * empty result, while memory that runs out is passed on to the caller. The other functions word
 * the refusals that come later, when the opened mechanism has no state to run on or the work
 * outgrows memory.
 */
#include "opened_mechanism.h"

#include "argument_bytes.h"
#include "derive_command.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "session/mechanism_text.h"
#include "support/quoted.h"

#include <exception>
#include <system_error>
#include <vector>

namespace lorimel::cli {

std::string local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

void report(std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

std::optional<OpenedMechanism> openMechanismFile(const QString& path, std::FILE* err,
                                                 const char* program) {
    OpenedMechanism mechanism;
    mechanism.name = argumentBytes(path);
    const std::string& name = mechanism.name;

    std::string content;
    try {
        content = readMechanismFile(name, [&] {
            report(err, std::string(program) + ": waiting for a writer on the FIFO " +
                            lorimel::quoted(name) + "\n");
        });
    } catch (const std::system_error& error) {
        // The window reads a file it cannot open as an empty one; a script deserves to be told.
        report(err, std::string(program) + ": cannot open the mechanism file " +
                        lorimel::quoted(name) + ": " + error.code().message() + "\n");
        return std::nullopt;
    } catch (const MemoryBudgetExceeded& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return std::nullopt;
    }
    // Declared outside the try because the handler of a LineFault passes it to lineFaultReason. It
    // is still empty there when readMechanismText itself raised the fault.
    MechanismText text;
    try {
        text = readMechanismText(content);
        // The lines are strings of their own, so the parse no longer needs the raw content.
        content = std::string();
        const std::vector<std::string>& lines = text.lines;
        mechanism.texts = openMechanism(mechanism.workspace, lines);
        mechanism.misreadings = findMisreadings(lines, mechanism.workspace.transitionList);
        // Moved out only after openMechanism and findMisreadings have returned, so that a fault
        // raised by either is still explained from the whole text.
        mechanism.stateNames = std::move(text.stateNames);
        mechanism.steps = std::move(text.steps);
    } catch (const LineFault& fault) {
        report(err, "Invalid Input File\n" + name + ":" + std::to_string(fault.lineNumber()) +
                        ": " + lineFaultReason(fault, text) + "\n");
        return std::nullopt;
    } catch (const MemoryBudgetExceeded& error) {
        // The file asks for more than memory holds (a huge state number): its fault.
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        // Without this handler the one for std::exception below would report a lack of memory as a
        // fault of the file.
        throw; // memory ran out: deriveCommand says so
    } catch (const std::exception& error) {
        report(err, "Invalid Input File\n" + name + ": " + error.what() + "\n");
        return std::nullopt;
    }
    return mechanism;
}

bool requireModel(const OpenedMechanism& mechanism, std::FILE* err) {
    if (hasModel(mechanism.workspace))
        return true;
    report(err, "No File Selected\n" + mechanism.name +
                    (mechanism.workspace.transitionList.empty()
                         ? ": the file holds no transitions\n"
                         : ": no transition names a state numbered 1 or more\n"));
    return false;
}

int notEnoughMemory(const OpenedMechanism& mechanism, const std::bad_alloc& error, std::FILE* err) {
    report(err, "Not Enough Memory\n" + mechanism.name + ": " + error.what() + "\n");
    return exitFailure;
}

} // namespace lorimel::cli
