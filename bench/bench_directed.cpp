// The directed route beside the pattern route: the Terms of every state of mechanisms whose
// steps are all listed both ways (where both routes give the same script) and of mechanisms
// with one-way steps (where only the directed route is complete).
#include "expressions/directed_expression_builder.h"
#include "expressions/expression_builder.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "patterns/pattern_generator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lorimel;

void addStep(TransitionList& transitions, int from, int to) {
    std::string name(1, 'k');
    name.append(std::to_string(from)).append(1, '_').append(std::to_string(to));
    transitions.push_back({from, to, name, 0});
}

// Every pair of n states joined both ways: n^(n-2) spanning trees.
TransitionList complete(int n) {
    TransitionList transitions;
    for (int from = 1; from <= n; ++from) {
        for (int to = 1; to <= n; ++to) {
            if (from != to)
                addStep(transitions, from, to);
        }
    }
    numberLinks(transitions);
    return transitions;
}

// Two rows of n/2 states, each row a chain and each rung a step, all both ways; with `oneWay`
// every rung leads from the upper row to the lower one only.
TransitionList ladder(int n, bool oneWay) {
    TransitionList transitions;
    const int half = n / 2;
    for (int k = 1; k < half; ++k) {
        for (int row = 0; row < 2; ++row) {
            addStep(transitions, k + row * half, k + 1 + row * half);
            addStep(transitions, k + 1 + row * half, k + row * half);
        }
    }
    for (int k = 1; k <= half; ++k) {
        addStep(transitions, k + half, k);
        if (!oneWay)
            addStep(transitions, k, k + half);
    }
    numberLinks(transitions);
    return transitions;
}

std::size_t termCount(const StateTerms& terms) {
    std::size_t count = 0;
    for (const auto& sum : terms)
        count += sum.size();
    return count;
}

void reportTerms(benchmark::State& state, std::size_t terms) {
    state.counters["terms"] = static_cast<double>(terms);
    state.counters["terms/s"] = benchmark::Counter(static_cast<double>(terms),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void directedTerms(benchmark::State& state, const TransitionList& transitions) {
    const DirectedExpressionBuilder builder(transitions, stateCount(transitions));
    std::size_t terms = 0;
    for (auto _ : state) {
        terms = termCount(builder.stateTerms());
        benchmark::DoNotOptimize(terms);
    }
    reportTerms(state, terms);
}

void patternTerms(benchmark::State& state, const TransitionList& transitions) {
    const MechanismMatrices matrices = buildMatrices(transitions);
    std::size_t terms = 0;
    for (auto _ : state) {
        PatternGenerator generator;
        generator.generate(matrices.linkMatrix);
        const ExpressionBuilder builder(transitions, generator.patterns(), stateCount(transitions));
        terms = termCount(builder.stateTerms(builder.statePatterns()));
        benchmark::DoNotOptimize(terms);
    }
    reportTerms(state, terms);
}

void BM_DirectedComplete(benchmark::State& state) {
    directedTerms(state, complete(static_cast<int>(state.range(0))));
}
void BM_PatternsComplete(benchmark::State& state) {
    patternTerms(state, complete(static_cast<int>(state.range(0))));
}
void BM_DirectedLadder(benchmark::State& state) {
    directedTerms(state, ladder(static_cast<int>(state.range(0)), false));
}
void BM_PatternsLadder(benchmark::State& state) {
    patternTerms(state, ladder(static_cast<int>(state.range(0)), false));
}
void BM_DirectedOneWayLadder(benchmark::State& state) {
    directedTerms(state, ladder(static_cast<int>(state.range(0)), true));
}

BENCHMARK(BM_DirectedComplete)->DenseRange(4, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternsComplete)->DenseRange(4, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectedLadder)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternsLadder)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectedOneWayLadder)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
