#pragma once

#include "line_error.h"
#include "transition.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A rate field read as a rate constant times concentrations, as the rate law reads it: in
// `k1*A*B` the first factor is the rate constant and every further factor the concentration of
// a species. A field without '*' is a rate constant alone. Everywhere else the field is a name of
// any bytes.
struct RateField {
    std::string_view constant;
    std::vector<std::string_view> species; // in the order written; a repeated species repeats
};

// A rate field with an empty factor: `k1**A`, `*A`, `k1*`. Carries the line and the reason.
class InvalidRateField : public std::invalid_argument, public LineFault {
public:
    InvalidRateField(std::size_t lineNumber, const std::string& reason)
        : std::invalid_argument("line " + std::to_string(lineNumber) + ": " + reason),
          LineFault(lineNumber, reason) {}
};

// Splits `field` at every '*'. Raises InvalidRateField, naming `lineNumber`, when a factor is
// empty.
RateField parseRateField(std::string_view field, std::size_t lineNumber);

// A species and its power in a product of concentrations.
struct SpeciesPower {
    std::uint32_t species = 0; // index into RateVariables::species
    std::uint32_t power = 0;

    friend bool operator==(const SpeciesPower&, const SpeciesPower&) = default;
};

// The variables of a mechanism's rate law.
struct RateVariables {
    // The distinct rate-constant names in order of first appearance, and the 0-based line that
    // first gives each: its value is K(firstLine + 1).
    std::vector<std::string> constants;
    std::vector<std::size_t> firstLine;
    // The distinct species in order of first appearance: C(j + 1) is the concentration of
    // species[j].
    std::vector<std::string> species;

    // What line i contributes: the index of its rate constant and its concentrations, by
    // ascending species index.
    struct Line {
        std::uint32_t constant = 0;
        std::vector<SpeciesPower> concentrations;
    };
    std::vector<Line> lines;
};

// Reads every rate field of the list (up to a NUL byte, as the script writes names). Raises
// InvalidRateField for the first malformed one, with its 1-based line.
RateVariables readRateVariables(const TransitionList& transitions);

} // namespace lorimel
