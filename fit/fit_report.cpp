/*
 * Renders a FitReport as plain text or as JSON, building the whole output in a string. Both forms
 * walk comparison.ranking, whose entries are indices into report.mechanisms; the same index, not
 * the rank, looks up a mechanism's AICc difference and Akaike weight. Two overload sets format the
 * numbers: `readable` rounds for people, and `json` keeps every digit for programs. The text form
 * also reads the rate data through report.data, which must therefore point to a live table.
 */
#include "fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace lorimel {

namespace {

// A number to read: six significant digits.
std::string readable(double value) {
    // "%.6g" turns 1234567 into "1.23457e+06". Its longest results stay well below 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// An empty or non-finite value becomes a dash. Dereferencing gives a plain double, so the inner
// call picks the overload above and does not recurse.
std::string readable(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? readable(*value) : "-";
}

// A number for a program: as many digits as give the double back; null where it is not one.
std::string json(double value) {
    // JSON has no literal for infinity or NaN, so printing one would make the whole document
    // unparsable.
    if (!std::isfinite(value))
        return "null";
    // Seventeen significant digits identify any double, so 0.1 is written as 0.10000000000000001.
    // The longest such text, with sign and three-digit exponent, has 24 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string json(const std::optional<double>& value) {
    return value ? json(*value) : "null";
}

// Each bound goes through `json` on its own, so an infinite upper bound gives "[1, null]" rather
// than dropping the interval.
std::string interval(double lower, double upper) {
    std::string text(1, '[');
    text += json(lower);
    text += ", ";
    text += json(upper);
    return text + "]";
}

std::string json(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the
        // control-character test below. As unsigned they are copied unchanged, which keeps UTF-8
        // names intact.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string json(const std::vector<std::string>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        text += (i == 0 ? "" : ", ") + json(list[i]);
    return text + "]";
}

std::string joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Each cell padded to its column's widest, two spaces between columns.
std::string table(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Rows may differ in length. Since c rises by one from zero, adding a single width is
            // enough to make widths[c] valid.
            if (widths.size() <= c)
                widths.push_back(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    std::string text;
    for (const auto& row : rows) {
        std::string line = indent;
        // The last cell of a row is not padded, so lines have no trailing blanks. In a column 8
        // wide, a 3-character cell gets 8 - 3 + 2 = 7 spaces.
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c] + std::string(widths[c] - row[c].size() + 2, ' ')
                                       : row[c];
        text += line + "\n";
    }
    return text;
}

// `rank` is only the printed number, counted from 1; the caller has already picked the mechanism
// by its index.
std::string mechanismText(const MechanismFit& mechanism, std::size_t rank) {
    const RateLawFit& fit = mechanism.fit;
    const FitModel& model = mechanism.model;
    std::string text = std::to_string(rank) + ". " + mechanism.file + ": the velocity of " +
                       mechanism.velocity + "\n";
    if (!model.absentSpecies().empty())
        text += "   Taken as zero (not in the table): " + joined(model.absentSpecies()) + "\n";
    if (!model.unusedColumns().empty())
        text +=
            "   Ignored columns (no species of the mechanism): " + joined(model.unusedColumns()) +
            "\n";
    text += std::string("   ") + (fit.converged ? "Converged" : "Did not converge") + " (" +
            std::to_string(fit.starts) + (fit.starts == 1 ? " start" : " starts") + ")\n\n";

    std::vector<std::vector<std::string>> rows{{"Constant", "Estimate", "SE", "95% CI"}};
    // Only `lower` is tested before both bounds are read, so a fit must set the two together or
    // leave both empty.
    for (const ParameterEstimate& estimate : fit.parameters)
        rows.push_back({estimate.name, readable(estimate.estimate), readable(estimate.se),
                        estimate.lower
                            ? readable(*estimate.lower) + " to " + readable(*estimate.upper)
                            : "-"});
    text += table(rows, "   ");
    const std::size_t p = fit.parameters.size();
    // A single constant correlates only with itself, so the matrix is left out.
    if (p > 1) {
        text += "\n   Correlations\n";
        // The empty corner cell shifts the header by one column, so that each name stands above
        // its own values.
        std::vector<std::vector<std::string>> matrix{{""}};
        for (const ParameterEstimate& estimate : fit.parameters)
            matrix.front().push_back(estimate.name);
        for (std::size_t j = 0; j < p; ++j) {
            matrix.push_back({fit.parameters[j].name});
            for (std::size_t k = 0; k < p; ++k) {
                // The correlations lie row by row in one array: with p = 3, row 1 and column 2 are
                // at 1 * 3 + 2 = 5.
                const double r = fit.correlation[j * p + k];
                char cell[16];
                std::snprintf(cell, sizeof cell, "%.3f", r);
                matrix.back().push_back(std::isfinite(r) ? cell : "-");
            }
        }
        text += table(matrix, "   ");
    }
    // Wrapping the BIC selects the optional overload, which prints a dash where the value is not
    // finite.
    text += "\n   RSS " + readable(fit.rss) + ", dof " + std::to_string(fit.dof) + ", AICc " +
            readable(fit.aicc) + ", BIC " + readable(std::optional<double>(fit.bic)) + "\n";
    for (const std::string& warning : fit.warnings)
        text += "   Warning: " + warning + "\n";
    return text;
}

} // namespace

std::string fitReportText(const FitReport& report) {
    const RateData& data = *report.data;
    std::string text = "Initial rates: " + report.dataFile + ", " +
                       std::to_string(data.rowCount()) +
                       (data.rowCount() == 1 ? " row of " : " rows of ") + joined(data.species) +
                       (data.sd.empty() ? ", unweighted" : ", weighted by 1/sd^2") + "\n";
    const FitComparison& comparison = report.comparison;
    for (std::size_t r = 0; r < comparison.ranking.size(); ++r) {
        text += '\n';
        text += mechanismText(report.mechanisms[comparison.ranking[r]], r + 1);
    }

    text += "\nRanking by AICc\n";
    std::vector<std::vector<std::string>> rows{{"Rank", "Mechanism", "AICc", "Delta", "Weight"}};
    for (std::size_t r = 0; r < comparison.ranking.size(); ++r) {
        // A fit that did not converge can still show an AICc here, but its delta is a dash,
        // because compareFits sets none for it.
        const std::size_t i = comparison.ranking[r];
        rows.push_back({std::to_string(r + 1), report.mechanisms[i].file,
                        readable(report.mechanisms[i].fit.aicc), readable(comparison.deltaAicc[i]),
                        readable(comparison.akaikeWeight[i])});
    }
    text += table(rows, "  ");
    for (const std::vector<std::size_t>& group : comparison.indistinguishable) {
        std::vector<std::string> files;
        for (const std::size_t i : group)
            files.push_back(report.mechanisms[i].file);
        text += "Indistinguishable by these data (the same form of velocity at these "
                "concentrations): " +
                joined(files) + "\n";
    }
    return text;
}

// A mechanism's rank is not written out: its position in the array gives it.
std::string fitReportJson(const FitReport& report) {
    const FitComparison& comparison = report.comparison;
    std::string text = "{\"data\": " + json(report.dataFile) + ", \"mechanisms\": [";
    for (std::size_t r = 0; r < comparison.ranking.size(); ++r) {
        const std::size_t i = comparison.ranking[r];
        const MechanismFit& mechanism = report.mechanisms[i];
        const RateLawFit& fit = mechanism.fit;
        // The explicit std::string makes the first + a string concatenation, as two literals
        // cannot be added.
        text += std::string(r == 0 ? "" : ",") + "\n  {\"file\": " + json(mechanism.file) +
                ", \"velocity\": " + json(mechanism.velocity) +
                ", \"converged\": " + (fit.converged ? "true" : "false") +
                ",\n   \"parameters\": {";
        for (std::size_t j = 0; j < fit.parameters.size(); ++j) {
            const ParameterEstimate& estimate = fit.parameters[j];
            text += std::string(j == 0 ? "" : ", ") + json(estimate.name) +
                    ": {\"estimate\": " + json(estimate.estimate) +
                    ", \"se\": " + json(estimate.se) + ", \"ci\": " +
                    (estimate.lower ? interval(*estimate.lower, *estimate.upper) : "null") + "}";
        }
        text += "},\n   \"correlation\": [";
        // The flat matrix becomes an array of p rows; with no constants it stays an empty array.
        const std::size_t p = fit.parameters.size();
        for (std::size_t j = 0; j < p; ++j) {
            text += j == 0 ? "[" : ", [";
            for (std::size_t k = 0; k < p; ++k)
                text += (k == 0 ? "" : ", ") + json(fit.correlation[j * p + k]);
            text += "]";
        }
        text += "],\n   \"rss\": " + json(fit.rss) + ", \"dof\": " + std::to_string(fit.dof) +
                ", \"aicc\": " + json(fit.aicc) + ", \"bic\": " + json(fit.bic) +
                ", \"akaike_weight\": " + json(comparison.akaikeWeight[i]) +
                ",\n   \"absent_species\": " + json(mechanism.model.absentSpecies()) +
                ", \"ignored_columns\": " + json(mechanism.model.unusedColumns()) +
                ", \"warnings\": " + json(fit.warnings) + "}";
    }
    text += "],\n \"indistinguishable\": [";
    for (std::size_t g = 0; g < comparison.indistinguishable.size(); ++g) {
        // Groups hold indices in the comparison; they are written as file names, matching each
        // mechanism's "file".
        std::vector<std::string> files;
        for (const std::size_t i : comparison.indistinguishable[g])
            files.push_back(report.mechanisms[i].file);
        text += (g == 0 ? "" : ", ") + json(files);
    }
    return text + "]}\n";
}

} // namespace lorimel
