#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A values file or a plot that cannot be made; what() says why (and on which line).
class PlotError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The values of rate constants and concentrations by name.
using PlotValues = std::map<std::string, double, std::less<>>;

// One value of a values file and the line that gives it (from 1).
struct PlotValueLine {
    std::string name;
    double value = 0;
    std::size_t line = 0;
};

// The values of a values file in its order, with their lines, read as parsePlotValues reads
// them and raising what it raises.
std::vector<PlotValueLine> parsePlotValueLines(std::string_view text);

// Reads a values file: one `NAME = VALUE` (or `NAME VALUE`) a line; blank lines and lines
// starting with '#' are skipped. A value is a finite number of at least 0. Raises PlotError,
// naming the line, for anything else and for a name given twice.
PlotValues parsePlotValues(std::string_view text);

} // namespace lorimel
