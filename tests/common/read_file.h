#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace lorimel {

// The bytes of the file at `path`, or "<unreadable>" (which no expected content equals) when it
// cannot be opened.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace lorimel
