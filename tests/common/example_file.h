#pragma once

#include <QString>

namespace lorimel {

// The path of examples/NAME.txt in the source tree; `name` may lead with a subfolder
// ("rate_laws/ordered_bi_bi").
inline QString exampleFile(const QString& name) {
    return QStringLiteral(LORIMEL_SOURCE_DIR "/examples/") + name + QStringLiteral(".txt");
}

} // namespace lorimel
