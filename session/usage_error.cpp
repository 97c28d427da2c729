/*
 * Words a command-line error: parserProblem turns the parser's findings into a phrase fit for
 * usageErrorLine to frame.
 */
#include "usage_error.h"

#include <QCommandLineParser>
#include <QStringList>

namespace lorimel {

QString usageErrorLine(const QString& program, const QString& problem) {
    // Both markers are filled in one pass, so a "%1" inside the program name or the problem stays
    // as it is.
    return QStringLiteral("%1: %2; see %1 --help\n").arg(program, problem);
}

QString parserProblem(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList spelled;
        for (const QString& name : unknown)
            spelled << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return (unknown.size() == 1 ? QStringLiteral("unknown option ")
                                    : QStringLiteral("unknown options ")) +
               spelled.join(QStringLiteral(", "));
    }
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // The text may be empty, and text[0] needs a character.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace lorimel
