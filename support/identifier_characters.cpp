/*
 * Classifies bytes by fixed ASCII ranges, whatever the locale; name check, reason and respelling
 * all rest on that test.
 */
#include "identifier_characters.h"

#include <algorithm>

namespace lorimel {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isIdentifierCharacter(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

bool isPlainIdentifier(std::string_view name) {
    // Empty is tested first: front() needs a character.
    return !name.empty() && (isAsciiLetter(name.front()) || name.front() == '_') &&
           std::all_of(name.begin(), name.end(), isIdentifierCharacter);
}

std::optional<std::string> nonIdentifierCharacterReason(std::string_view name) {
    const auto bad = std::find_if_not(name.begin(), name.end(), isIdentifierCharacter);
    if (bad == name.end())
        return std::nullopt;
    const auto byte = static_cast<unsigned char>(*bad);
    // Printable ASCII without the space: "k-1" gives "it holds '-'", a space the general text.
    if (byte >= 0x21 && byte < 0x7F)
        return std::string("it holds '") + *bad + "'";
    return "it holds a byte that is not a letter, digit or underscore";
}

std::string spelledWithIdentifierCharacters(std::string_view name) {
    std::string spelled;
    // One byte out for each byte in: a two-byte UTF-8 letter becomes two underscores.
    for (char c : name)
        spelled += c == '-' ? 'm' : c == '+' ? 'p' : isIdentifierCharacter(c) ? c : '_';
    return spelled;
}

} // namespace lorimel
