#pragma once

// What lorimel-fit writes: each mechanism's fit and their comparison, as a table to read or as
// JSON.

#include "fit_model.h"
#include "model_comparison.h"
#include "rate_data.h"
#include "rate_law_fit.h"

#include <string>
#include <vector>

namespace lorimel {

// One mechanism's fit, as the report names it.
struct MechanismFit {
    std::string file;     // the mechanism file as the user named it
    std::string velocity; // the selection fitted ("P", "4:1")
    FitModel model;
    RateLawFit fit;
};

struct FitReport {
    std::string dataFile; // as the user named it
    const RateData* data = nullptr;
    std::vector<MechanismFit> mechanisms; // in the order given
    FitComparison comparison;
};

// The report as text: the table, then for each mechanism in the order of the ranking its
// estimates with their standard errors and 95% intervals, its correlations, the residual sum of
// squares, the degrees of freedom, AICc and BIC, and every warning; then the ranking with the
// Akaike weights and the mechanisms the data cannot tell apart.
std::string fitReportText(const FitReport& report);

// The same as JSON: {"data": ..., "mechanisms": [...], "indistinguishable": [[...], ...]},
// the mechanisms in the order of the ranking, each {"file", "velocity", "converged",
// "parameters": {NAME: {"estimate", "se", "ci": [lo, hi]}}, "correlation", "rss", "dof",
// "aicc", "bic", "akaike_weight", "absent_species", "ignored_columns", "warnings"}; a number
// that is not there (no standard error, no AICc) is null.
std::string fitReportJson(const FitReport& report);

} // namespace lorimel
