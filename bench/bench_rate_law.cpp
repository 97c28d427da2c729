// Google Benchmark of the rate law: the coefficient form of the ordered bi-bi and of the 15-state
// random ter-ter mechanism with its species (393,216 trees, a D of 5.9 M terms), built and
// written into a sink that only counts the bytes.
#include "expressions/byte_sink.h"
#include "expressions/printers/matlab_rate_law_printer.h"
#include "mechanisms.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_graph.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"
#include "model/transition_parser.h"
#include "rate_law/rate_law.h"

#include "rate_law_model.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace lorimel::bench {
namespace {

// The rate law alone: trees, grouping and canonical order.
void build(benchmark::State& state, const std::shared_ptr<const RateLawModel>& model) {
    std::size_t terms = 0;
    for (auto _ : state) {
        const RateLaw law(model->transitions, model->states, model->variables, model->selection);
        terms = law.denominator().totalTerms();
        benchmark::DoNotOptimize(terms);
    }
    state.counters["D_terms"] = static_cast<double>(terms);
}

// The rate law and its MATLAB text, coefficient by coefficient, factored where small.
void buildAndWrite(benchmark::State& state, const std::shared_ptr<const RateLawModel>& model) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const RateLaw law(model->transitions, model->states, model->variables, model->selection);
        CountingSink sink;
        writeMatlabRateLaw(law, model->transitions, sink);
        bytes = sink.count();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void registerAll() {
    for (const NamedMechanism& mechanism : rateLawMechanisms()) {
        const auto model = rateLawModelOf(mechanism.text, benchmarkedStep(mechanism.name));
        const bool large = mechanism.name == "terter15-rate";
        auto* b = benchmark::RegisterBenchmark(("build/" + std::string(mechanism.name)).c_str(),
                                               build, model);
        auto* w = benchmark::RegisterBenchmark(("write/" + std::string(mechanism.name)).c_str(),
                                               buildAndWrite, model);
        for (auto* benchmark : {b, w}) {
            benchmark->Unit(large ? benchmark::kSecond : benchmark::kMillisecond);
            if (large)
                benchmark->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
        }
    }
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
