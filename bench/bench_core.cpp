// Times the pattern generator and the script writer on mechanisms with many patterns.
#include "bench_mechanisms.h"

#include "expressions/expression_builder.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/transition_parser.h"
#include "patterns/pattern_generator.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace lorimel::bench {
namespace {

struct Model {
    explicit Model(const std::vector<std::string>& lines) : transitions(parseTransitions(lines)) {
        numberLinks(transitions);
        linkMatrix = buildMatrices(transitions).linkMatrix;
    }
    TransitionList transitions;
    LinkMatrix linkMatrix;
};

void generateBenchmark(benchmark::State& state, const Model& model) {
    PatternGenerator generator;
    for (auto _ : state) {
        generator.generate(model.linkMatrix);
        benchmark::DoNotOptimize(generator.patterns().data());
    }
    state.counters["patterns"] = generator.patternCount();
}

void writeScriptBenchmark(benchmark::State& state, const Model& model) {
    PatternGenerator generator;
    generator.generate(model.linkMatrix);
    const ExpressionBuilder builder(model.transitions, generator.patterns(),
                                    static_cast<std::int32_t>(model.linkMatrix.size()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::wostringstream out;
        builder.writeScript(out);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["characters"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

const Model& complete7() {
    static const Model model(completeMechanism(7));
    return model;
}

const Model& ladder12() {
    static const Model model(ladderMechanism(6));
    return model;
}

BENCHMARK_CAPTURE(generateBenchmark, complete7, complete7())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateBenchmark, ladder12, ladder12())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeScriptBenchmark, complete7, complete7())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeScriptBenchmark, ladder12, ladder12())->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lorimel::bench

BENCHMARK_MAIN();
