#pragma once

#include <QString>

class QCommandLineParser;

namespace lorimel {

// The one line a front end prints for a usage error: "PROGRAM: PROBLEM; see PROGRAM --help",
// ending in a newline. The whole help would push the problem off the screen.
QString usageErrorLine(const QString& program, const QString& problem);

// What `parser` found wrong in a command line it could not parse, in the words of the front
// ends' own usage errors: "unknown option --foo" for options it does not know (-x for a
// one-letter name), its own text otherwise, starting in lower case and without its full stop.
QString parserProblem(const QCommandLineParser& parser);

} // namespace lorimel
