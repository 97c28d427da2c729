#pragma once

#include "output_form.h"

#include <QString>

#include <optional>

class QCommandLineParser;

namespace lorimel::cli {

// Adds --format, --split, --data, --compact and --document to the parser.
void addOutputFormOptions(QCommandLineParser& parser);

// Reads them into `form`. Returns the problem of a usage error: an unknown language, shapes
// that exclude each other, or an option that does not apply to the chosen form or mode.
std::optional<QString> readOutputFormOptions(const QCommandLineParser& parser, bool toFile,
                                             bool otherText, bool directed, bool verify,
                                             OutputForm& form);

} // namespace lorimel::cli
