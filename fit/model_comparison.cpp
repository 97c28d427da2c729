/*
 * Ranks fits by AICc, gives them Akaike weights and groups those whose velocities have the same
 * monomials. Results are stored by the fit's place in the input, while `ranking` lists those
 * places from best to last.
 */
#include "model_comparison.h"

#include <algorithm>
#include <cmath>

namespace lorimel {

FitComparison compareFits(std::span<const ComparedFit> fits) {
    FitComparison comparison;
    const std::size_t count = fits.size();
    comparison.deltaAicc.resize(count);
    comparison.akaikeWeight.resize(count);
    // An AICc from an unconverged fit does not count.
    auto ranked = [&](std::size_t i) { return fits[i].fit->converged && fits[i].fit->aicc; };

    std::vector<std::size_t> withAicc;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < count; ++i)
        (ranked(i) ? withAicc : others).push_back(i);
    // Stability keeps fits of equal AICc in input order.
    std::stable_sort(withAicc.begin(), withAicc.end(), [&](std::size_t a, std::size_t b) {
        return *fits[a].fit->aicc < *fits[b].fit->aicc;
    });
    if (!withAicc.empty()) {
        const double best = *fits[withAicc.front()].fit->aicc;
        double sum = 0;
        // Measured from the best, the leading term is exp(0) = 1, so large AICc values cannot
        // underflow the sum to zero. AICc 10 and 12 give 1 and 0.368, hence weights 0.731 and
        // 0.269.
        for (const std::size_t i : withAicc) {
            comparison.deltaAicc[i] = *fits[i].fit->aicc - best;
            sum += std::exp(-*comparison.deltaAicc[i] / 2);
        }
        for (const std::size_t i : withAicc)
            comparison.akaikeWeight[i] = std::exp(-*comparison.deltaAicc[i] / 2) / sum;
    }
    comparison.ranking = withAicc;
    comparison.ranking.insert(comparison.ranking.end(), others.begin(), others.end());

    std::vector<bool> grouped(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (grouped[i])
            continue;
        std::vector<std::size_t> group{i};
        // Equality is transitive, so comparing with the group's first member is enough.
        // Unconverged fits are grouped too.
        for (std::size_t j = i + 1; j < count; ++j)
            if (!grouped[j] &&
                fits[j].model->numeratorMonomials() == fits[i].model->numeratorMonomials() &&
                fits[j].model->denominatorMonomials() == fits[i].model->denominatorMonomials()) {
                group.push_back(j);
                grouped[j] = true;
            }
        if (group.size() > 1)
            comparison.indistinguishable.push_back(std::move(group));
    }
    return comparison;
}

} // namespace lorimel
