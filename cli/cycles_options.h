#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace lorimel::cli {

// What --cycles and --check-detailed-balance do.
struct CyclesOptions {
    enum class Mode {
        List,                 // --cycles: every cycle, with its numbers when values are given
        CheckDetailedBalance, // --check-detailed-balance: the independent cycles out of balance
    };
    // Text for people, one JSON object (with --values only), or the functions of K and C in a
    // language (cycles/printers/cycle_forms.h).
    enum class Format { Text, Json, Matlab, Python, Sympy, Latex };
    Mode mode = Mode::List;
    Format format = Format::Text;
    bool wholeDocument = false;        // --document: the LaTeX form as a document of its own
    std::optional<QString> valuesPath; // --values FILE
    bool allCycles = false;            // --all-cycles: every cycle however many there are
    // --constrain [NAME,...]: for each independent cycle a rate constant that balances it, the
    // names (by cycle; an empty one takes the default) where given.
    std::optional<QStringList> constrain;
};

// The command line with `--constrain NAMES` and `--constrain=NAMES` written as `--constrain
// --constrain-names NAMES`, so that the parser can tell the names from the mechanism file: the
// argument after --constrain is its names when it does not begin with '-' and is not the last.
QStringList separateConstrainNames(const QStringList& arguments);

// Adds --cycles, --check-detailed-balance and --all-cycles to the parser (--values and --format
// are the output forms' options).
void addCyclesOptions(QCommandLineParser& parser);

// Whether the command line asks for a cycles mode.
bool asksForCycles(const QCommandLineParser& parser);

// Reads the cycles options into `cycles`. Returns the problem of a usage error: an option of
// another mode, an unknown form, json or --check-detailed-balance without --values, --values
// with a form of K and C, --document outside latex, or --all-cycles with neither mode.
std::optional<QString> readCyclesOptions(const QCommandLineParser& parser, CyclesOptions& cycles);

} // namespace lorimel::cli
