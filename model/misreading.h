#pragma once

#include "transition.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A place where a mechanism file reads otherwise than its writer plainly meant. The script
// takes the file as it reads; a rate law built on it would be wrong.
struct Misreading {
    std::size_t lineNumber = 0; // 1-based; 0 where no one line is at fault
    std::string text;           // one sentence: what stands there and what was read
};

// The misreadings of a file that parsed: `lines` as read (trimmed), `transitions` the list
// parsed from them, one per line. In file order, a mechanism that does not connect last:
// - a UTF-8 byte-order mark at the start of the first line;
// - a state number below 1, which takes part in nothing;
// - a tab within the fields, which only a space separates;
// - text after the rate field that reads as part of it (`1 2 k1 * A`, `1 2  k1`);
// - states cut off from the rest of the mechanism, one finding per group of them.
// At most `limit` findings are listed; `count` says how many there are.
struct Misreadings {
    std::vector<Misreading> listed;
    std::size_t count = 0;

    bool empty() const { return count == 0; }
};
Misreadings findMisreadings(const std::vector<std::string>& lines,
                            const TransitionList& transitions, std::size_t limit = 20);

// Why `line` (the `lineNumber`-th, trimmed) was rejected, where a tab or a byte-order mark in it
// is the cause; nothing otherwise.
std::optional<std::string> rejectedLineCause(std::string_view line, std::size_t lineNumber);

// A field as the messages show it: between double quotes, a byte that would not print as \xNN,
// and a long one cut short.
std::string shownField(std::string_view field);

} // namespace lorimel
