/*
 * Builds a table of mechanism files that are broken, extreme or odd, each with the outcome
 * expected when the program opens and runs it. The contents are stored as functions, so a large
 * input is built when its case asks for it and not when the table is made. A test walks the one
 * shared table and compares the outcome, and for a script also the text it must hold.
 */
#pragma once

#include <QByteArray>

#include <functional>
#include <random>
#include <vector>

namespace lorimel {

// What the program makes of a hostile mechanism file.
enum class HostileOutcome {
    InvalidInputFile, // Open rejects it
    NoFileSelected,   // Open takes it, Run finds no states
    Script,           // Run writes a script that holds `scriptContains`
};

struct HostileMechanism {
    const char* name;
    std::function<QByteArray()> content;
    HostileOutcome outcome;
    QByteArray scriptContains;
};

// The fixed seed makes the bytes the same on every run, so a failure can be repeated.
inline QByteArray noise(std::size_t bytes) {
    std::minstd_rand random(7);
    QByteArray data(static_cast<qsizetype>(bytes), '\0');
    for (char& byte : data)
        byte = static_cast<char>(random() & 0xFF);
    return data;
}

inline QByteArray repeated(const QByteArray& line, int times) {
    QByteArray data;
    data.reserve(line.size() * times);
    for (int k = 0; k < times; ++k)
        data += line;
    return data;
}

inline const std::vector<HostileMechanism>& hostileMechanisms() {
    using enum HostileOutcome;
    static const std::vector<HostileMechanism> mechanisms{
        {"BinaryNoise", [] { return noise(1 << 20); }, InvalidInputFile, ""},
        {"FiftyMegabytesOneLine", [] { return QByteArray(50 << 20, 'x'); }, InvalidInputFile, ""},
        {"MillionLines", [] { return repeated("1 2 k\n2 1 j\n", 500000); }, Script,
         "E(1) = (j+j+j+j"},
        {"NulBytes", [] { return QByteArray("1 2 a\0b\n2 1 c\0\n", 15); }, Script,
         "a = K(1)\r\nc = K(2)\r\n"},
        {"CtrlZInTheMiddle",
         [] {
             // The literal is split because a hex escape takes every hex digit after it: unsplit,
             // it would read as \x1A3.
             return QByteArray("1 2 k1\n2 1 k2\x1A"
                               "3 1 k3\n");
         },
         Script, "E(1) = k2;\r\nE(2) = k1;"},
        {"HugeStateNumber", [] { return QByteArray("99999999999999 1 k\n"); }, InvalidInputFile,
         ""},
        {"NegativeStatesOnly", [] { return QByteArray("-5 -7 k\n0 -1 j\n"); }, NoFileSelected, ""},
        {"LargestStateAlone", [] { return QByteArray("2147483647 2147483647 k\n"); },
         InvalidInputFile, ""},
        {"LargestStateAndState1", [] { return QByteArray("1 2147483647 k\n"); }, InvalidInputFile,
         ""},
    };
    return mechanisms;
}

} // namespace lorimel
