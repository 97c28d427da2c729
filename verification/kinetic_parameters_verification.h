#pragma once

#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lorimel {

// One set of random rate constants and concentrations: the constants whose values differ from
// the ratios of coefficients they name, and v in Cleland's form beside v = N/D.
struct ParameterComparison {
    std::vector<std::string> differing; // names of the constants that differ
    bool hasCleland = false;
    long double cleland = 0;
    long double rateLaw = 0;
    bool clelandMatches = true;
};

struct ParameterVerificationReport {
    std::size_t sets = 0;
    long double tolerance = 0;
    std::size_t constants = 0;
    std::vector<ParameterComparison> comparisons;

    // Whether every constant and Cleland's form matched in every set.
    bool verified() const;
};

// Evaluates `parameters` of `law` for 5 random sets of rate constants (one per line, log-uniform
// between 0.1 and 10, from a fixed seed) and concentrations (the same spread). Each constant's
// value in the rate constants is compared with the ratio of the rate law's coefficients that
// defines it, within 1e-9 of the larger. Where Cleland's form is defined, it is evaluated from
// those values (and the coefficients a term keeps as a ratio) and compared with N/D, within
// 1e-9 of its gross value (the terms of its numerator added, not subtracted), so that a v near 0
// is judged by the size of what cancels in it.
ParameterVerificationReport verifyKineticParameters(const RateLaw& law,
                                                    const KineticParameters& parameters,
                                                    std::size_t lineCount);

// The report as lines for a person: one per set, then "verified" or what differs.
std::string parameterVerificationText(const ParameterVerificationReport& report);

} // namespace lorimel
