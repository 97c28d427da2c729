/*
 * Reads a file for the viewer through the mechanism reader, and turns a system error or a lack of
 * memory into an empty result with a message that names the path.
 */
#include "viewed_file.h"

#include "model/mechanism_reader.h"

#include <QFile>

#include <new>
#include <system_error>

namespace lorimel {

std::optional<std::string> readViewedFile(const QString& path, QString& error) {
    try {
        return readMechanismFile(QFile::encodeName(path).toStdString(), {});
    } catch (const std::system_error& failure) {
        error = QStringLiteral("cannot open \"%1\": %2")
                    .arg(path, QString::fromLocal8Bit(failure.code().message().c_str()));
    } catch (const std::bad_alloc& failure) {
        error = QStringLiteral("\"%1\": %2").arg(path, QString::fromUtf8(failure.what()));
    }
    return std::nullopt;
}

} // namespace lorimel
