// Google Benchmark of the rapid-equilibrium rate law: the 2 x 10 ladder with its rungs fast
// (the trees of a 10-state path of segments) and the 15-state random ter-ter with every binding
// and release fast (one segment, the central step slow inside it), built from their segments.
#include "mechanisms.h"
#include "model/matrices.h"
#include "rate_law/equilibrium_segments.h"
#include "rate_law/rate_law.h"

#include "rate_law_model.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace lorimel::bench {
namespace {

// The ladder's rungs, 1:2, 3:4, ..., as --rapid-equilibrium names them.
std::string rungs(int count) {
    std::string text;
    for (int c = 0; c < count; ++c)
        text += (c > 0 ? "," : "") + std::to_string(2 * c + 1) + ":" + std::to_string(2 * c + 2);
    return text;
}

// Every link of the model but `slow`.
std::string allLinksBut(const RateLawModel& model, FastLink slow) {
    std::string text;
    const MechanismGraph graph(model.transitions, model.states);
    for (const GraphLink& link : graph.links()) {
        if (link.lowerState == slow.lower && link.upperState == slow.upper)
            continue;
        text += (text.empty() ? "" : ",") + std::to_string(link.lowerState) + ":" +
                std::to_string(link.upperState);
    }
    return text;
}

void build(benchmark::State& state, const std::shared_ptr<const RateLawModel>& model,
           const std::string& fast) {
    const EquilibriumSegments segments = findEquilibriumSegments(
        model->transitions, model->states,
        readFastLinks(fast, MechanismGraph(model->transitions, model->states), model->transitions));
    std::size_t terms = 0;
    for (auto _ : state) {
        const RateLaw law(model->transitions, model->states, model->variables, model->selection,
                          segments);
        terms = law.denominator().totalTerms();
        benchmark::DoNotOptimize(terms);
    }
    state.counters["D_terms"] = static_cast<double>(terms);
}

void registerAll() {
    const auto ladder = rateLawModelOf(ladderMechanism(10), "1:3");
    benchmark::RegisterBenchmark("rapid/ladder10_rungs_fast", build, ladder, rungs(10))
        ->Unit(benchmark::kMillisecond);
    const auto terTer = rateLawModelOf(randomTerTerRateMechanism(), "8:15");
    benchmark::RegisterBenchmark("rapid/terter15_bindings_fast", build, terTer,
                                 allLinksBut(*terTer, {8, 15}))
        ->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace lorimel::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    lorimel::bench::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
