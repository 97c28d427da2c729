#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace lorimel::cli {

// The command line's arguments as text that keeps every byte: UTF-8 is decoded, and each byte
// that is not part of valid UTF-8 becomes the lone surrogate U+DC80 + byte, which no decoded
// text holds. Qt's own decoding makes every such byte U+FFFD, so that two different file names
// would name one file.
QStringList argumentsKeepingBytes(int argc, const char* const argv[]);

// The bytes an argument of argumentsKeepingBytes came from (for any other text, its UTF-8).
std::string argumentBytes(const QString& argument);

} // namespace lorimel::cli
