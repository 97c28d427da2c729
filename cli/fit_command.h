#pragma once

// lorimel-fit: the fit of mechanisms' velocities to a table of initial rates, and their
// comparison.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace lorimel::cli {

struct FitOptions {
    QString dataPath;            // the table of initial rates
    QStringList mechanismPaths;  // one mechanism file or more
    std::optional<QString> step; // --step: the velocity fitted; else each one's first product
    bool json = false;           // --format json
};

// The outcome of reading lorimel-fit's command line: options to run with, or a text to print
// and the exit status to end with (help and version: 0 on stdout; a usage error: 2 on stderr).
struct ParsedFitCommandLine {
    std::optional<FitOptions> options;
    QString message;
    int exitStatus = 0;
};

ParsedFitCommandLine parseFitCommandLine(const QStringList& arguments);

// Reads the table and the mechanisms, fits each velocity and prints the report on `out`. On a
// fault it says what is wrong on `err` and returns the exit status: 1 for a file that cannot
// be read, a malformed table or mechanism, or a velocity that has no Cleland form or that the
// table cannot fit; 2 for a step that does not fit a mechanism.
int fitCommand(const FitOptions& options, std::FILE* out, std::FILE* err);

} // namespace lorimel::cli
