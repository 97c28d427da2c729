#pragma once

#include "output_form.h"

#include <QString>

#include <optional>

class QCommandLineParser;

namespace lorimel::cli {

// Adds --format, --split, --data, --compact, --document and --values to the parser.
void addOutputFormOptions(QCommandLineParser& parser);

// The other options that decide whether a form applies.
struct FormContext {
    bool toFile = false;    // -o
    bool otherText = false; // --show of a text other than the script
    bool directed = false;
    bool verify = false;
    bool rateLaw = false;
    bool diagram = false;
};

// Reads them into `form`. Returns the problem of a usage error: an unknown language, shapes
// that exclude each other, or an option that does not apply to the chosen form or mode.
std::optional<QString> readOutputFormOptions(const QCommandLineParser& parser,
                                             const FormContext& context, OutputForm& form);

} // namespace lorimel::cli
