/*
 * Reads a rate table from text in one pass, cutting it line by line and each line at its commas.
 * The first line with content fixes the width and the role of each column; the later ones are
 * checked against it and appended value by value. The concentrations form one flat array, which
 * only the fixed width and column order keep readable as rows by species. The first fault raises
 * RateDataError, so that a caller gets a whole table or none.
 */
#include "rate_data.h"

#include "support/trimmed.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lorimel {

namespace {

// A line without a comma is one field, and a trailing comma adds an empty one: "A,v," gives three.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    for (;;) {
        const std::size_t comma = line.find(',');
        result.push_back(trimmed(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return result;
        line.remove_prefix(comma + 1);
    }
}

// The field as a finite number, all of it read.
bool parseNumber(std::string_view field, double& value) {
    // std::from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    // std::from_chars stops quietly at the first character it cannot use and accepts "inf" and
    // "nan", so "1.5x" fails only by the end pointer and "inf" only by isfinite.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

} // namespace

RateData readRateData(std::string_view text) {
    RateData data;
    bool header = false;
    std::size_t vColumn = 0;
    std::size_t sdColumn = 0;
    bool hasSd = false;
    std::size_t width = 0;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before comments and blank lines are skipped, so that errors and data.lines give
        // the line's number in the whole text.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const std::vector<std::string_view> row = fields(line);
        if (!header) {
            header = true;
            width = row.size();
            bool hasV = false;
            std::vector<std::string_view> seen;
            for (std::size_t c = 0; c < row.size(); ++c) {
                const std::string_view name = row[c];
                if (name.empty())
                    throw RateDataError(lineNumber, "column " + std::to_string(c + 1) +
                                                        " of the header has no name");
                // The names v and sd are checked here too, so each has at most one column.
                if (std::find(seen.begin(), seen.end(), name) != seen.end())
                    throw RateDataError(lineNumber,
                                        "the header names column " + std::string(name) + " twice");
                seen.push_back(name);
                if (name == "v") {
                    hasV = true;
                    vColumn = c;
                } else if (name == "sd") {
                    hasSd = true;
                    sdColumn = c;
                } else {
                    // The species keep the header's order with v and sd taken out. Under "A,v,B"
                    // the row "2,5,3" appends 2 and 3 to the concentrations and 5 to the rates.
                    data.species.emplace_back(name);
                }
            }
            if (!hasV)
                throw RateDataError(lineNumber, "the header has no column v for the rates");
            continue;
        }
        if (row.size() != width)
            throw RateDataError(lineNumber, "the row has " + std::to_string(row.size()) +
                                                " fields where the header has " +
                                                std::to_string(width));
        for (std::size_t c = 0; c < row.size(); ++c) {
            double value = 0;
            if (!parseNumber(row[c], value))
                throw RateDataError(lineNumber, "the field " + std::to_string(c + 1) + ", \"" +
                                                    std::string(row[c]) +
                                                    "\", is no finite number");
            if (c == vColumn) {
                data.rates.push_back(value);
            } else if (hasSd && c == sdColumn) {
                // The fit weights a rate by 1/sd^2, which a zero would make infinite.
                if (value <= 0)
                    throw RateDataError(lineNumber,
                                        "the sd, " + std::string(row[c]) + ", is not positive");
                data.sd.push_back(value);
            } else {
                if (value < 0)
                    throw RateDataError(lineNumber, "the concentration " + std::string(row[c]) +
                                                        " is negative");
                data.concentrations.push_back(value);
            }
        }
        data.lines.push_back(lineNumber);
    }
    if (!header)
        throw RateDataError(0, "the table has no header");
    if (data.rates.empty())
        throw RateDataError(0, "the table has no rows");
    return data;
}

} // namespace lorimel
