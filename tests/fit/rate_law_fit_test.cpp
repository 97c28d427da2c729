// The fit of a velocity's constants to initial rates: it recovers the constants that made the
// rates, weighs the rows by their sd, and warns where a number is doubtful.
#include "fit/rate_law_fit.h"
#include "tests/fit/fit_mechanism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lorimel {
namespace {

using Names = std::vector<std::string>;

FitModel exampleModel(const std::string& relative, const Names& species) {
    return FitModel(mechanismRateLaw(fileBytes(LORIMEL_SOURCE_DIR "/examples/" + relative)),
                    species);
}

// The rates of `model` at `values` on the grid of every combination of `levels`, one list per
// species, each rate times (1 + noise * a fixed sign pattern) and with sd `sd` where positive.
RateData simulated(const FitModel& model, const Names& species, const std::vector<double>& values,
                   const std::vector<std::vector<double>>& levels, double noise = 0,
                   double sd = 0) {
    RateData data;
    data.species = species;
    std::vector<std::size_t> at(levels.size(), 0);
    for (std::size_t row = 0;; ++row) {
        for (std::size_t s = 0; s < levels.size(); ++s)
            data.concentrations.push_back(levels[s][at[s]]);
        const double v = model.velocity(values, data.row(row));
        data.rates.push_back(v * (1 + noise * (row % 3 == 0 ? 1 : row % 3 == 1 ? -1 : 0.5)));
        if (sd > 0)
            data.sd.push_back(sd);
        data.lines.push_back(row + 2);
        std::size_t s = 0;
        while (s < levels.size() && ++at[s] == levels[s].size())
            at[s++] = 0;
        if (s == levels.size())
            return data;
    }
}

bool mentions(const RateLawFit& fit, const std::string& text) {
    for (const std::string& warning : fit.warnings)
        if (warning.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(RateLawFit, RecoversTheConstantsThatMadeTheRatesFromTheDatasStart) {
    const struct {
        const char* file;
        Names species;
        std::vector<double> values; // by the model's parameters
        std::vector<std::vector<double>> levels;
    } cases[] = {
        {"fit/michaelis_menten.txt", {"S"}, {3.5, 0.02}, {{0.005, 0.01, 0.02, 0.05, 0.1, 0.3}}},
        // V1, K_A, K_B, K_iA: the constants far from 1 and from one another.
        {"rate_laws/ordered_bi_bi.txt",
         {"A", "B"},
         {250, 0.004, 30, 0.0008},
         {{0.001, 0.003, 0.01, 0.03}, {5, 15, 50, 150}}},
        {"rate_laws/ping_pong_bi_bi.txt",
         {"A", "B"},
         {0.5, 20, 0.3},
         {{5, 10, 30, 100}, {0.1, 0.3, 1, 3}}},
        // P inhibits: V1, K_A, K_B, K_iA, K_iP are determined, V2, Keq and K_Q only together.
        {"rate_laws/ordered_bi_bi.txt",
         {"A", "B", "P"},
         {10, 3, 1, 0.5, 2, 5, 0.3, 4},
         {{0.2, 1, 5}, {0.5, 2, 8}, {0, 1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.species.size()) + " species");
        const FitModel model = exampleModel(c.file, c.species);
        ASSERT_EQ(model.parameters().size(), c.values.size());
        const RateData data = simulated(model, c.species, c.values, c.levels);
        const RateLawFit fit = fitRateLaw(model, data);
        ASSERT_TRUE(fit.converged);
        EXPECT_LT(fit.rss, 1e-20);
        for (std::size_t j = 0; j < c.values.size(); ++j) {
            const std::string& name = model.parameters()[j].name;
            const bool determined =
                std::find(model.undetermined().begin(), model.undetermined().end(), name) ==
                model.undetermined().end();
            if (determined) {
                EXPECT_NEAR(fit.parameters[j].estimate / c.values[j], 1, 1e-7) << name;
            }
            EXPECT_EQ(fit.parameters[j].se.has_value(), determined) << name;
        }
        // The constants the data do not determine, and no other, are warned about.
        EXPECT_EQ(fit.warnings.size(), model.undetermined().size());
        for (const std::string& name : model.undetermined())
            EXPECT_TRUE(mentions(fit, name + " is not determined"));
        // Whatever values the undetermined constants took, the velocity is the true one.
        std::vector<double> estimates;
        for (const ParameterEstimate& estimate : fit.parameters)
            estimates.push_back(estimate.estimate);
        for (std::size_t r = 0; r < data.rowCount(); ++r)
            EXPECT_NEAR(model.velocity(estimates, data.row(r)) / data.rates[r], 1, 1e-9);
    }
}

TEST(RateLawFit, GoesOnFromOtherStartsWhereTheFirstFails) {
    const Names species{"S"};
    const FitModel model = exampleModel("fit/michaelis_menten.txt", species);
    const RateData data =
        simulated(model, species, {3.5, 0.02}, {{0.005, 0.01, 0.02, 0.05, 0.1, 0.3}}, 0.01);
    const RateLawFit reference = fitRateLaw(model, data);
    ASSERT_TRUE(reference.converged);
    EXPECT_EQ(reference.starts, 1u);
    // A start that is no positive value has no logarithm: the velocity has no value there, and
    // the next start (the velocities scaled to the data again) converges to the same minimum.
    for (const std::vector<double>& start :
         {std::vector<double>{-1, 0.02}, std::vector<double>{0, 0.02}}) {
        const RateLawFit fit = fitRateLaw(model, data, start);
        ASSERT_TRUE(fit.converged) << start[0];
        EXPECT_EQ(fit.starts, 2u) << start[0];
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_NEAR(fit.parameters[j].estimate / reference.parameters[j].estimate, 1, 1e-7);
    }
}

TEST(RateLawFit, WeighsEachRowByItsSd) {
    const Names species{"A", "B"};
    const FitModel model = exampleModel("rate_laws/ordered_bi_bi.txt", species);
    const std::vector<double> values{10, 0.5, 2, 0.3};
    const std::vector<std::vector<double>> levels{{0.2, 0.5, 1, 2, 5}, {0.5, 1, 3, 8}};
    const RateData unit = simulated(model, species, values, levels, 0.02, 1);
    const RateLawFit reference = fitRateLaw(model, unit);
    ASSERT_TRUE(reference.converged);

    // The same sd on every row: the estimates, standard errors and intervals stay, the
    // weighted rss scales.
    RateData scaled = unit;
    for (double& sd : scaled.sd)
        sd = 10;
    const RateLawFit same = fitRateLaw(model, scaled);
    EXPECT_NEAR(same.rss / reference.rss, 0.01, 1e-9);
    for (std::size_t j = 0; j < values.size(); ++j) {
        EXPECT_NEAR(same.parameters[j].estimate / reference.parameters[j].estimate, 1, 1e-7);
        EXPECT_NEAR(*same.parameters[j].se / *reference.parameters[j].se, 1, 1e-5);
        EXPECT_NEAR(*same.parameters[j].upper / *reference.parameters[j].upper, 1, 1e-5);
    }

    // One row of a huge sd counts for nothing: the fit is the one without it.
    RateData outlier = unit;
    outlier.rates[3] *= 5;
    outlier.sd[3] = 1e8;
    RateData without = unit;
    without.concentrations.erase(without.concentrations.begin() + 6,
                                 without.concentrations.begin() + 8);
    without.rates.erase(without.rates.begin() + 3);
    without.sd.erase(without.sd.begin() + 3);
    without.lines.erase(without.lines.begin() + 3);
    const RateLawFit ignoring = fitRateLaw(model, outlier);
    const RateLawFit dropped = fitRateLaw(model, without);
    for (std::size_t j = 0; j < values.size(); ++j)
        EXPECT_NEAR(ignoring.parameters[j].estimate / dropped.parameters[j].estimate, 1, 1e-6);
    EXPECT_NE(ignoring.parameters[0].estimate, fitRateLaw(model,
                                                          [&] {
                                                              RateData unweighted = outlier;
                                                              unweighted.sd.clear();
                                                              return unweighted;
                                                          }())
                                                   .parameters[0]
                                                   .estimate);
}

TEST(RateLawFit, WarnsWhereTheDataFixOnlyACombination) {
    // Michaelis-Menten far below K_S: v = (V1/K_S)*S, whatever V1 and K_S are apart.
    const Names species{"S"};
    const FitModel model = exampleModel("fit/michaelis_menten.txt", species);
    const RateData below =
        simulated(model, species, {30, 3}, {{0.001, 0.002, 0.003, 0.004, 0.005, 0.006}}, 0.01);
    const RateLawFit fit = fitRateLaw(model, below);
    EXPECT_TRUE(mentions(fit, "V1 and K_S are correlated at 1.00000")) << fit.warnings.size();
    EXPECT_TRUE(mentions(fit, "the 95% interval of V1 reaches down to zero"));
    // Across K_S the same constants are well determined: no warning.
    const RateData across = simulated(model, species, {30, 3}, {{0.3, 1, 3, 10, 30, 100}}, 0.01);
    EXPECT_EQ(fitRateLaw(model, across).warnings, std::vector<std::string>{});
}

TEST(RateLawFit, WarnsWhereTheDataCannotGiveANumber) {
    const Names species{"A", "B"};
    const FitModel ordered = exampleModel("rate_laws/ordered_bi_bi.txt", species);
    const std::vector<double> values{10, 0.5, 2, 0.3};
    const struct {
        const char* what;
        std::vector<std::vector<double>> levels;
        const char* warning;
        bool seOfV1;
        bool aicc;
    } cases[] = {
        // B at one level: only the apparent V and K of A are determined.
        {"B at one level",
         {{0.1, 0.2, 0.5, 1, 2, 5, 10, 20}, {3}},
         "information matrix is singular",
         false,
         true},
        // Four rates for four constants: nothing is left to estimate the error's variance.
        {"as many rates as constants", {{0.5, 2}, {1, 4}}, "no degrees of freedom", false, false},
        // Three rates for four constants: GSL's solver does not start.
        {"fewer rates than constants",
         {{0.5, 2, 5}, {1}},
         "fewer rates than constants",
         false,
         false},
        // Five rates: standard errors, but too few for AICc's correction.
        {"five rates", {{0.2, 0.5, 1, 2, 5}, {3}}, "too few rates for AICc", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RateData data = simulated(ordered, species, values, c.levels, 0.01);
        if (std::string(c.what) == "five rates") // B varies once
            data.concentrations[1] = 1;
        const RateLawFit fit = fitRateLaw(ordered, data);
        EXPECT_TRUE(mentions(fit, c.warning)) << (fit.warnings.empty() ? "" : fit.warnings[0]);
        EXPECT_EQ(fit.parameters[0].se.has_value(), c.seOfV1);
        EXPECT_EQ(fit.aicc.has_value(), c.aicc);
    }
}

} // namespace
} // namespace lorimel
