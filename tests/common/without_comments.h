#pragma once

#include <QByteArray>

namespace lorimel {

// The lines of a MATLAB text that are not comments: a rate law's coefficients, whatever its
// comments name (states, steps, lines).
inline QByteArray withoutComments(const QByteArray& text) {
    QByteArray kept;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().startsWith('%'))
            kept += line + '\n';
    return kept;
}

} // namespace lorimel
