#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Shows a QByteArray in failure messages as the quoted text it holds, as gtest shows a
// std::string, rather than as a list of its chars. In the global namespace, QByteArray's own,
// for argument-dependent lookup to find it.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}
