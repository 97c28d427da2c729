// Google Benchmark of lorimel-fit's work: the ordered bi-bi fitted to 100 initial rates (a grid
// of ten A by ten B, 2% noise of a fixed seed), from the start the data suggest, without
// products (V1, K_A, K_B, K_iA) and with P inhibiting at half the rows (K_iP and one
// combination more).
#include "fit/fit_model.h"
#include "fit/rate_data.h"
#include "fit/rate_law_fit.h"
#include "model/matrices.h"
#include "rate_law/rate_law.h"

#include "rate_law_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace lorimel::bench {
namespace {

constexpr const char* orderedBiBi = "1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n4 3 k6*P\n"
                                    "4 1 k7\n1 4 k8*Q\n";

// The rate law of P, fitted at `species`, with rates of `values` on the grid.
struct FitCase {
    RateLaw law;
    FitModel model;
    RateData data;

    FitCase(const std::vector<std::string>& species, const std::vector<double>& values)
        : law(lawOf(*rateLawModelOf(orderedBiBi, "P"))), model(law, species) {
        data.species = species;
        std::mt19937 random(20261231);
        std::normal_distribution<double> noise(0, 0.02);
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b) {
                data.concentrations.push_back(0.1 * std::pow(1.6, a));
                data.concentrations.push_back(0.2 * std::pow(1.6, b));
                if (species.size() == 3)
                    data.concentrations.push_back((a + b) % 2 == 0 ? 0 : 3);
                const double v = model.velocity(values, data.row(data.rates.size()));
                data.rates.push_back(v * (1 + noise(random)));
                data.lines.push_back(data.rates.size() + 1);
            }
    }

    static RateLaw lawOf(const RateLawModel& m) {
        return RateLaw(m.transitions, m.states, m.variables, m.selection);
    }
};

void fitOrderedBiBi(benchmark::State& state, const std::vector<std::string>& species,
                    const std::vector<double>& values) {
    const FitCase c(species, values);
    for (auto _ : state) {
        const RateLawFit fit = fitRateLaw(c.model, c.data);
        benchmark::DoNotOptimize(fit.rss);
        if (!fit.converged)
            state.SkipWithError("the fit did not converge");
    }
}

BENCHMARK_CAPTURE(fitOrderedBiBi, initial_rates, std::vector<std::string>{"A", "B"},
                  std::vector<double>{10, 0.5, 2, 0.3})
    ->Unit(benchmark::kMillisecond);
// V1, V2, Keq, K_A, K_B, K_Q, K_iA, K_iP.
BENCHMARK_CAPTURE(fitOrderedBiBi, product_inhibition, std::vector<std::string>{"A", "B", "P"},
                  std::vector<double>{10, 3, 1, 0.5, 2, 5, 0.3, 4})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lorimel::bench

BENCHMARK_MAIN();
