// Google Benchmark of the derivation's core on the benchmark mechanisms: generate against the
// literal merge algorithm, the directing of every pattern toward every state, and writeScript
// into a sink that only counts the bytes, on one thread and on as many as it takes.
#include "bench_model.h"
#include "expressions/expression_builder.h"
#include "mechanisms.h"
#include "model/mechanism_graph.h"
#include "patterns/merge_patterns.h"
#include "patterns/pattern_generator.h"
#include "trees/tree_count.h"
#include "trees/tree_director.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace lorimel::bench {
namespace {

void generate(benchmark::State& state, const std::shared_ptr<const BenchModel>& model) {
    for (auto _ : state) {
        PatternGenerator generator;
        generator.generate(model->linkMatrix, estimatePatterns(model->linkMatrix));
        benchmark::DoNotOptimize(generator.patternCount());
    }
    state.counters["patterns"] = static_cast<double>(model->patterns.size());
}

void mergeReference(benchmark::State& state, const std::shared_ptr<const BenchModel>& model) {
    for (auto _ : state)
        benchmark::DoNotOptimize(mergePatterns(model->linkMatrix).size());
    state.counters["patterns"] = static_cast<double>(model->patterns.size());
}

// Every pattern directed toward every state, the writer's work without the printing.
void direct(benchmark::State& state, const std::shared_ptr<const BenchModel>& model) {
    const MechanismGraph graph(model->transitions, model->states);
    TreeDirector director(graph.linkDirections(), model->states);
    for (auto _ : state) {
        std::size_t factors = 0;
        for (std::int32_t target = 1; target <= model->states; ++target) {
            for (const PatternView pattern : model->patterns) {
                if (const auto* term = director.termOf(pattern, target))
                    factors += term->size();
            }
        }
        benchmark::DoNotOptimize(factors);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(model->patterns.size()) * model->states *
                            state.iterations());
}

void writeScript(benchmark::State& state, const std::shared_ptr<const BenchModel>& model,
                 unsigned threads) {
    ExpressionBuilder builder(model->transitions, model->patterns, model->states);
    builder.setThreadLimit(threads);
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        builder.writeScript(sink);
        bytes = static_cast<std::size_t>(sink.count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["patterns"] = static_cast<double>(model->patterns.size());
}

} // namespace
} // namespace lorimel::bench

int main(int argc, char** argv) {
    using namespace lorimel::bench;
    for (const NamedMechanism& mechanism : benchMechanisms()) {
        const std::string name(mechanism.name);
        const auto model = modelOf(mechanism.text, true);
        benchmark::RegisterBenchmark(("generate/" + name).c_str(), generate, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("mergeReference/" + name).c_str(), mergeReference, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("direct/" + name).c_str(), direct, model)
            ->Unit(benchmark::kMillisecond);
        // The 2 x 12 ladder's script is some 6 GB: its generate shows the growth well enough.
        if (name == "ladder12")
            continue;
        for (unsigned threads : {1u, 0u}) {
            benchmark::RegisterBenchmark(
                ("writeScript/" + name + (threads == 1 ? "/oneThread" : "/threads")).c_str(),
                writeScript, model, threads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
