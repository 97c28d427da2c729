/*
 * Reads the text of a values file into named numbers. parsePlotValueLines does all the reading and
 * checking, and stops at the first fault with a PlotError that carries the line number.
 * parsePlotValues runs it and keeps only the names and values, as a map.
 */
#include "plot_values.h"

#include "support/trimmed.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace lorimel {

std::vector<PlotValueLine> parsePlotValueLines(std::string_view text) {
    std::vector<PlotValueLine> lines;
    PlotValues seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and comments are skipped, so that the number matches the line
        // in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        auto fault = [&](const std::string& reason) {
            return PlotError("values file line " + std::to_string(lineNumber) + ": " + reason);
        };
        // The name ends at the first space, tab or '='. One '=' at the front of the rest is then
        // dropped, so "k1 = 2", "k1=2" and "k1 2" all leave "2", while "k1==2" leaves "=2" and is
        // refused.
        const std::size_t split = line.find_first_of(" \t=");
        if (split == std::string_view::npos)
            throw fault("\"" + std::string(line) + "\" is not NAME = VALUE");
        const std::string name(line.substr(0, split));
        std::string_view rest = trimmed(line.substr(split));
        if (!rest.empty() && rest.front() == '=')
            rest = trimmed(rest.substr(1));
        const std::string number(rest);
        char* parsedEnd = nullptr;
        const double value = number.empty() ? NAN : std::strtod(number.c_str(), &parsedEnd);
        // Text after the number, as in "2 x", leaves parsedEnd short of the end and is a fault.
        if (number.empty() || parsedEnd != number.c_str() + number.size() || !std::isfinite(value))
            throw fault("the value of " + name + " is not a number: \"" + number + "\"");
        if (value < 0)
            throw fault("the value of " + name + " is negative");
        // `seen` serves only this test: emplace inserts nothing and returns false when the name is
        // already there.
        if (!seen.emplace(name, value).second)
            throw fault(name + " is given twice");
        lines.push_back({name, value, lineNumber});
    }
    return lines;
}

PlotValues parsePlotValues(std::string_view text) {
    PlotValues values;
    for (const PlotValueLine& line : parsePlotValueLines(text))
        values.emplace(line.name, line.value);
    return values;
}

} // namespace lorimel
