// The comparison of mechanisms' fits: the ranking by AICc, the Akaike weights, and the groups
// of velocities of one shape.
#include "fit/model_comparison.h"
#include "tests/fit/fit_mechanism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace lorimel {
namespace {

FitModel exampleModel(const std::string& relative, const std::vector<std::string>& species) {
    return FitModel(mechanismRateLaw(fileBytes(LORIMEL_SOURCE_DIR "/examples/" + relative)),
                    species);
}

TEST(FitComparison, RanksConvergedFitsByAiccAndTheOthersAfterThem) {
    const std::vector<std::string> species{"A", "B"};
    const FitModel ordered = exampleModel("rate_laws/ordered_bi_bi.txt", species);
    const FitModel theorell = exampleModel("rate_laws/theorell_chance.txt", species);
    const FitModel pingPong = exampleModel("rate_laws/ping_pong_bi_bi.txt", species);
    const FitModel michaelis = exampleModel("fit/michaelis_menten.txt", {"S"});
    const struct {
        const FitModel* model;
        bool converged;
        std::optional<double> aicc;
    } given[] = {
        {&pingPong, true, 10},  // 0
        {&ordered, true, 8},    // 1: the best
        {&michaelis, true, {}}, // 2: too few rates for AICc
        {&theorell, false, 1},  // 3: the lowest AICc, but not converged
        {&ordered, true, 10},   // 4: ties with 0, after it
    };
    std::vector<RateLawFit> fits;
    for (const auto& g : given) {
        RateLawFit fit;
        fit.converged = g.converged;
        fit.aicc = g.aicc;
        fits.push_back(fit);
    }
    std::vector<ComparedFit> compared;
    for (std::size_t i = 0; i < fits.size(); ++i)
        compared.push_back({given[i].model, &fits[i]});
    const FitComparison comparison = compareFits(compared);

    EXPECT_EQ(comparison.ranking, (std::vector<std::size_t>{1, 0, 4, 2, 3}));
    const double e = std::exp(-1.0); // delta 2
    const std::optional<double> weights[] = {e / (1 + 2 * e), 1 / (1 + 2 * e), std::nullopt,
                                             std::nullopt, e / (1 + 2 * e)};
    const std::optional<double> deltas[] = {2, 0, std::nullopt, std::nullopt, 2};
    for (std::size_t i = 0; i < fits.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(comparison.akaikeWeight[i].has_value(), weights[i].has_value());
        ASSERT_EQ(comparison.deltaAicc[i].has_value(), deltas[i].has_value());
        if (weights[i]) {
            EXPECT_NEAR(*comparison.akaikeWeight[i], *weights[i], 1e-15);
            EXPECT_EQ(*comparison.deltaAicc[i], *deltas[i]);
        }
    }
    // Ordered (twice) and Theorell-Chance share a shape without products, whether or not
    // they converged; ping-pong and Michaelis-Menten are alone in theirs.
    EXPECT_EQ(comparison.indistinguishable, (std::vector<std::vector<std::size_t>>{{1, 3, 4}}));
}

} // namespace
} // namespace lorimel
