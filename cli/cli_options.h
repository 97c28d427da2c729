#pragma once

#include "cycles_options.h"
#include "output_form.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lorimel::cli {

// Which text the command prints.
// The texts --show prints: the window's panels, and the mechanism as the numbered file it reads.
enum class ShownText { Input, Links, Kinetic, Count, Patterns, Mechanism, Script };

struct CliOptions {
    QString mechanismPath;
    ShownText shown = ShownText::Script;
    // Where --output saves what would be printed (the script as the window's Save saves it);
    // nothing is printed then.
    std::optional<QString> outputPath;
    // --directed: the script from the in-trees of the directed transitions, complete also for
    // one-way steps.
    bool directed = false;
    // --verify: check the script numerically instead of printing it.
    bool verify = false;
    // --rate-law STEP: the velocity of STEP (FROM:TO, FROM:TO,FROM:TO or a species) as the
    // function RateLaw(K, C) instead of the script.
    std::optional<QString> rateLawStep;
    // --parameters STEP: the kinetic parameters of the velocity of STEP (as for --rate-law) as
    // text for people instead of the script, as code with --format, or checked with --verify.
    std::optional<QString> parametersStep;
    // --parameters with --format: the constants as code in the form's language.
    bool parametersCode = false;
    // --rapid-equilibrium FROM:TO,...: the links whose lines --rate-law, --parameters and the
    // --format fractions take at equilibrium.
    std::optional<QString> rapidEquilibrium;
    // --diagram OUT: draw the mechanism to OUT (.svg, .png or .dot) instead.
    std::optional<QString> diagramPath;
    // --format and the shapes: the language and shape of the script.
    OutputForm form;
    // --format is given, --format matlab too: with fast links the fractions at equilibrium.
    bool formatNamed = false;
    // --cycles or --check-detailed-balance: the cycles instead of the script.
    std::optional<CyclesOptions> cycles;
    // --detailed-balance [--constrain NAME,...]: the rate law or the script computes one rate
    // constant of each independent cycle from the others, so that each cycle is in balance;
    // the names (by cycle; an empty one takes the default) where given.
    std::optional<QStringList> detailedBalance;
};

// The outcome of reading the command line: options to run with, or a text to print and the exit
// status to end with (help and version: 0 on stdout; a usage error: 2 on stderr).
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    QString message;
    int exitStatus = 0;
};

ParsedCommandLine parseCommandLine(const QStringList& arguments);

} // namespace lorimel::cli
