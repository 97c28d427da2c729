#pragma once

#include "cli_options.h"
#include "opened_mechanism.h"

#include "expressions/byte_sink.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace lorimel::cli {

// The lines that make the rate law or the script obey detailed balance, and where they go: just
// before the first line of the output that holds `anchor` (at its start when `atLineStart`),
// indented as that line is.
struct BalanceLines {
    std::string anchor;
    bool atLineStart = false;
    std::string lines; // each ends in '\n'; the anchor line's indentation is put before each
};

// Which output takes the lines: the rate law (K by line, read at each name's first line) or the
// script (K by line, each line's field a name of its own).
enum class BalancedOutput { RateLaw, Script };

// For --detailed-balance: one rate constant of each independent cycle (the names of the option,
// by cycle, where given) computed from the others where the output reads K, with a comment
// naming each constant and its cycle, in the output's language. On a fault it says what is
// wrong on `err` and returns the exit status instead: a malformed rate field is "Invalid Input
// File" (exit 1); a mechanism with no cycle, names that do not fit the cycles and a script whose
// fields carry concentrations are usage errors (exit 2); a cycle with a one-way step exits 1.
// Without --detailed-balance, `lines` stays empty and the status is success.
int balanceLines(const CliOptions& options, const OpenedMechanism& mechanism, BalancedOutput output,
                 std::optional<BalanceLines>& lines, std::FILE* err);

// Hands `write`'s bytes to `sink`, with `lines` put in where they go when given, as the bytes
// stream through; without them the bytes pass as they are.
void writeWithBalance(const std::optional<BalanceLines>& lines, ByteSink& sink,
                      const std::function<void(ByteSink&)>& write);

} // namespace lorimel::cli
