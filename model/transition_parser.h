#pragma once

#include "transition.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// Reads a state field the way std::stoi does in base 10 under the "C" locale: leading white
// space is skipped, one sign is accepted and reading stops at the first non-digit. Unlike stoi it
// does not depend on the process locale. Returns false for a field that does not begin with a
// number; sets `outOfRange` for a number beyond 32 bits.
bool readStateNumber(std::string_view field, std::int32_t& value, bool& outOfRange);

// One Transition per line, link 0. Fails on the first bad line with InvalidLine (not a
// number, too few fields) or StateOutOfRange, both of which carry the line number.
TransitionList parseTransitions(const std::vector<std::string>& lines);

} // namespace lorimel
