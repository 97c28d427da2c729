#pragma once

// The comparison of several mechanisms' fits to one table: their ranking by AICc with Akaike
// weights, and the mechanisms whose velocities these data cannot tell apart.

#include "fit_model.h"
#include "rate_law_fit.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace lorimel {

// One mechanism as the comparison sees it: its fit, and its model for the velocity's shape.
struct ComparedFit {
    const FitModel* model = nullptr;
    const RateLawFit* fit = nullptr;
};

struct FitComparison {
    // The mechanisms by index into the compared fits, best first: those with an AICc that
    // converged by AICc (ties in their given order), then the others in their given order.
    std::vector<std::size_t> ranking;
    // By index: AICc less the best one's, and the Akaike weight exp(-delta/2) / sum; none for
    // a fit without an AICc or that did not converge.
    std::vector<std::optional<double>> deltaAicc;
    std::vector<std::optional<double>> akaikeWeight;
    // Groups of two or more mechanisms (by index, ascending) whose velocities have the same
    // concentration monomials in N and in D at these data: the same curves for some values of
    // their constants, so that no initial rates at these species tell them apart.
    std::vector<std::vector<std::size_t>> indistinguishable;
};

FitComparison compareFits(std::span<const ComparedFit> fits);

} // namespace lorimel
