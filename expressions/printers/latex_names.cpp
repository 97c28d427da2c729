/*
 * Turns rate-constant and species names into LaTeX math text. latexName tries its patterns from
 * the most specific to the most general: a letter with a number, sign or underscored subscript,
 * then a plain alphanumeric word, and last escaped text. A name that fails one pattern falls
 * through to the next, so any byte string, even an empty one, gets some spelling. latexSpecies
 * reuses this for names that are not purely alphanumeric and adds the brackets of a concentration.
 */
#include "latex_names.h"

#include <algorithm>

namespace lorimel {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlphanumeric(char c) {
    return isLetter(c) || isDigit(c);
}
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Escapes byte by byte; a continue in the switch ends the work on that byte, so only bytes without
// a case of their own reach the range test. The byte 0xC3 becomes \char"C3{}, and the empty braces
// keep TeX from reading a following digit or A to F as part of the number.
std::string escapedText(std::string_view name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "\\text{";
    for (char c : name) {
        // Unsigned, because a negative char shifted right by four would index outside the hex
        // table.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            text += "\\textbackslash{}";
            continue;
        case '^':
            text += "\\textasciicircum{}";
            continue;
        case '~':
            text += "\\textasciitilde{}";
            continue;
        case '{':
        case '}':
        case '_':
        case '#':
        case '$':
        case '%':
        case '&':
            text += '\\';
            text += c;
            continue;
        default:
            break;
        }
        if (byte > 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\char\"";
            text += hex[byte >> 4];
            text += hex[byte & 0xF];
            text += "{}";
        }
    }
    text += '}';
    return text;
}

} // namespace

std::string latexName(std::string_view name) {
    if (name.size() >= 2 && isLetter(name[0])) {
        const std::string base(1, name[0]);
        const std::string_view rest = name.substr(1);
        if (allDigits(rest))
            return base + "_{" + std::string(rest) + "}";
        // The letters m and p count as signs only before digits: km1 gives k_{-1}, while km leaves
        // an empty remainder, which allDigits rejects, and ends as \mathit{km}.
        if ((rest[0] == 'm' || rest[0] == '-') && allDigits(rest.substr(1)))
            return base + "_{-" + std::string(rest.substr(1)) + "}";
        if ((rest[0] == 'p' || rest[0] == '+') && allDigits(rest.substr(1)))
            return base + "_{+" + std::string(rest.substr(1)) + "}";
        // rest holds at least one character here, so substr(1) is valid; for "k_" the subscript is
        // empty and the name falls through to escapedText.
        const std::string_view subscript = rest.substr(1);
        if (rest[0] == '_' && !subscript.empty() &&
            std::all_of(subscript.begin(), subscript.end(), isAlphanumeric))
            return base + "_{" +
                   (allDigits(subscript) ? std::string(subscript)
                                         : "\\mathrm{" + std::string(subscript) + "}") +
                   "}";
    }
    if (name.size() == 1 && isLetter(name[0]))
        return std::string(name);
    if (!name.empty() && isLetter(name[0]) && std::all_of(name.begin(), name.end(), isAlphanumeric))
        return "\\mathit{" + std::string(name) + "}";
    return escapedText(name);
}

std::string latexSpecies(std::string_view name) {
    // Tested before latexName so that a species such as A2 stays upright as [\mathrm{A2}] instead
    // of becoming A_{2}.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), isAlphanumeric);
    return "[" + (plain ? "\\mathrm{" + std::string(name) + "}" : latexName(name)) + "]";
}

} // namespace lorimel
