#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lorimel {

// The characters of a variable name in MATLAB, Octave and Python: ASCII letters, digits and
// underscores.
bool isAsciiLetter(char c);
bool isIdentifierCharacter(char c);

// Whether `name` is a letter or an underscore followed by letters, digits and underscores: the
// names of a reaction file's species and of SBML's ids.
bool isPlainIdentifier(std::string_view name);

// Why `name` is no identifier because of a character it holds: "it holds '-'" for the first
// character that is not a letter, digit or underscore (a byte outside printable ASCII is named
// as such, not quoted); nothing when it holds only those.
std::optional<std::string> nonIdentifierCharacterReason(std::string_view name);

// `name` with k-1 spelled km1 and k+1 kp1, and any other character that an identifier cannot
// hold as an underscore.
std::string spelledWithIdentifierCharacters(std::string_view name);

} // namespace lorimel
