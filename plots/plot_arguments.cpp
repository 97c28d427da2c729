/*
 * Turns the texts that describe a plot into a plot kind, a range, a list of numbers or a species
 * with its values, and throws PlotError quoting the text at fault. The parsers keep no state
 * between calls. The range and list parsers cut their text at its separators and hand the pieces
 * to parseNumber, so that one rule for numbers holds for both.
 */
#include "plot_arguments.h"

#include "support/trimmed.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace lorimel {

namespace {

// strtod must use up the whole trimmed text: "1.5x" stops before the x and is refused, as are
// "inf", "nan" and a number that overflows to infinity. `what` only opens the message.
double parseNumber(std::string_view text, std::string_view what) {
    const std::string number(trimmed(text, " \t"));
    char* end = nullptr;
    const double value = number.empty() ? NAN : std::strtod(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value) ||
        value < 0)
        throw PlotError(std::string(what) + ": \"" + number + "\" is not a number of at least 0");
    return value;
}

} // namespace

PlotKind parsePlotKind(std::string_view text) {
    if (text == "velocity")
        return PlotKind::Velocity;
    if (text == "reciprocal")
        return PlotKind::DoubleReciprocal;
    throw PlotError("the plot is velocity or reciprocal, not \"" + std::string(text) + "\"");
}

std::pair<double, double> parsePlotRange(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        throw PlotError("the range \"" + std::string(text) + "\" is not MIN:MAX");
    // The cut is at the first colon, so "1:2:3" leaves "2:3" as its second piece, which
    // parseNumber refuses.
    const double from = parseNumber(text.substr(0, colon), "the range");
    const double to = parseNumber(text.substr(colon + 1), "the range");
    if (!(from < to))
        throw PlotError("the range \"" + std::string(text) + "\" is not MIN:MAX with MIN < MAX");
    return {from, to};
}

std::vector<double> parsePlotNumbers(std::string_view text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    // With <= an empty last piece is still read, so "1," and an empty text are refused and the
    // returned list is never empty. For "0.5,1" the second pass has start 4 and comma 5; start
    // then becomes 6, past the size of 5, and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        numbers.push_back(parseNumber(text.substr(start, comma - start), "the family"));
        start = comma + 1;
    }
    return numbers;
}

std::pair<std::string, std::vector<double>> parsePlotFamily(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view species =
        trimmed(equals == std::string_view::npos ? text : text.substr(0, equals), " \t");
    if (equals == std::string_view::npos || species.empty())
        throw PlotError("the family \"" + std::string(text) + "\" is not SPECIES=V1,V2,...");
    // "B=" gets this far and fails in parsePlotNumbers, on its empty first piece.
    return {std::string(species), parsePlotNumbers(text.substr(equals + 1))};
}

} // namespace lorimel
