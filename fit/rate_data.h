#pragma once

// The initial rates a fit reads: a CSV table with a header, one column per species, the rate
// `v` and optionally its standard deviation `sd`.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A table that cannot be read: the reason, and the file's line (1-based; 0 for the whole file).
class RateDataError : public std::runtime_error {
public:
    RateDataError(std::size_t line, const std::string& reason)
        : std::runtime_error(reason), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// One initial rate per row: the species' concentrations, v, and sd where the table gives it.
struct RateData {
    std::vector<std::string> species;   // the header's columns other than v and sd, in order
    std::vector<double> concentrations; // row by row, one value per species
    std::vector<double> rates;          // v
    std::vector<double> sd;             // empty where the table has no sd column
    std::vector<std::size_t> lines;     // each row's line in the file

    std::size_t rowCount() const { return rates.size(); }
    // The concentrations of row r, in the order of `species`.
    const double* row(std::size_t r) const { return concentrations.data() + r * species.size(); }
};

// Reads the table. Fields are separated by commas, with spaces around them ignored; `#` starts
// a comment to the end of the line; blank lines are skipped. The first other line is the header.
// Raises RateDataError for a header without `v`, a column named twice or not at all, a row of
// another width, a field that is no finite number, a negative concentration, an sd that is not
// positive, and a table without rows.
RateData readRateData(std::string_view text);

} // namespace lorimel
