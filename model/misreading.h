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

// The findings of a file: the first ones, and how many there are in all.
struct Misreadings {
    std::vector<Misreading> listed;
    std::size_t count = 0;

    bool empty() const { return count == 0; }
};

// The misreadings of a file that parsed: `lines` as read (trimmed), `transitions` the list
// parsed from them, one per line. In file order, states cut off last:
// - a UTF-8 byte-order mark at the start of the first line;
// - a state number below 1, which takes part in nothing;
// - a tab within the fields, which only a space separates;
// - text after the rate field that reads as part of it (`1 2 k1 * A`, `1 2  k1`);
// - states that no step joins to the largest group of joined states, one finding per group.
// Lists the first `limit` findings and counts them all.
Misreadings findMisreadings(const std::vector<std::string>& lines,
                            const TransitionList& transitions, std::size_t limit = 20);

// Why `line` (the `lineNumber`-th, trimmed) was rejected, where it holds a tab or starts the
// file with a byte-order mark, whose fault the fields do not show; nothing otherwise.
std::optional<std::string> rejectedLineCause(std::string_view line, std::size_t lineNumber);

// A field as the messages show it: between double quotes, a byte that would not print as \xNN,
// and a long one cut short.
std::string shownField(std::string_view field);

} // namespace lorimel
