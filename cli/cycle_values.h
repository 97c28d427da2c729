#pragma once

#include "model/rate_field.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lorimel::cli {

// The values of a mechanism's rate constants and species, by their index in its RateVariables.
struct VariableValues {
    std::vector<double> constants;
    std::vector<double> concentrations;
};

// Reads the values file at `path` (the bytes of its name) for `variables`: every rate constant
// and species needs a value, and every name must be one of them. A file that cannot be read,
// a malformed line, a negative value, a name given twice or not in the mechanism (with its line)
// and a missing value are reported on `err`; returns nothing then.
std::optional<VariableValues> readVariableValues(const std::string& path,
                                                 const RateVariables& variables, std::FILE* err);

} // namespace lorimel::cli
