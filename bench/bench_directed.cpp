// The directed route beside the pattern route: the Terms of every state of mechanisms whose
// steps are all listed both ways (where both routes give the same script) and of mechanisms
// with one-way steps (where only the directed route is complete).
#include "bench/mechanisms.h"
#include "expressions/directed_expression_builder.h"
#include "expressions/expression_builder.h"
#include "expressions/reference/literal_directed_terms.h"
#include "expressions/reference/literal_terms.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/pattern_generator.h"
#include "trees/tree_count.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lorimel;

// The numbered transitions of a mechanism file's text.
TransitionList numbered(const std::string& text) {
    TransitionList transitions = parseTransitions(splitMechanismLines(text));
    numberLinks(transitions);
    return transitions;
}

// Every pair of n states joined both ways: n^(n-2) spanning trees.
TransitionList complete(int n) {
    return numbered(bench::completeMechanism(n));
}

// A ladder of n states (n / 2 rungs), every step both ways.
TransitionList ladder(int n) {
    return numbered(bench::ladderMechanism(n / 2));
}

// The same ladder with every rung leading from its top state to its bottom one only.
TransitionList oneWayLadder(int n) {
    TransitionList transitions = ladder(n);
    std::erase_if(transitions, [](const Transition& transition) {
        // Rung c joins 2c + 1 (top) and 2c + 2 (bottom).
        return transition.fromState % 2 == 0 && transition.toState == transition.fromState - 1;
    });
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

// The literal, materialised directed terms (the reference the streamed route replaced).
void directedTerms(benchmark::State& state, const TransitionList& transitions) {
    const MechanismGraph graph(transitions, stateCount(transitions));
    std::size_t terms = 0;
    for (auto _ : state) {
        terms = termCount(literalDirectedTerms(graph));
        benchmark::DoNotOptimize(terms);
    }
    reportTerms(state, terms);
}

void patternTerms(benchmark::State& state, const TransitionList& transitions) {
    const MechanismMatrices matrices = buildMatrices(transitions);
    std::size_t terms = 0;
    for (auto _ : state) {
        PatternGenerator generator;
        generator.generate(matrices.linkMatrix, estimatePatterns(matrices.linkMatrix));
        const LiteralTerms builder(transitions, generator.patterns(), stateCount(transitions));
        terms = termCount(builder.stateTerms(builder.statePatterns()));
        benchmark::DoNotOptimize(terms);
    }
    reportTerms(state, terms);
}

// The whole script into a sink that counts its bytes: the pattern route (generate included) or
// the directed route, as lorimel-cli writes them.
void scriptBytes(benchmark::State& state, const TransitionList& transitions, bool directed,
                 unsigned threadLimit = 0) {
    const MechanismMatrices matrices = buildMatrices(transitions);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        if (directed) {
            DirectedExpressionBuilder builder(transitions, stateCount(transitions));
            builder.setThreadLimit(threadLimit);
            builder.writeScript(sink);
        } else {
            PatternGenerator generator;
            generator.generate(matrices.linkMatrix, estimatePatterns(matrices.linkMatrix));
            ExpressionBuilder(transitions, generator.patterns(), stateCount(transitions))
                .writeScript(sink);
        }
        bytes = sink.count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// The in-tree search alone, on one thread: the trees of every state with their orientations, as
// the directed route finds them before it directs and prints them.
void inTreeSearch(benchmark::State& state, const TransitionList& transitions) {
    const MechanismGraph graph(transitions, stateCount(transitions));
    std::size_t trees = 0;
    for (auto _ : state) {
        trees = 0;
        std::uint64_t orientations = 0;
        for (std::int32_t target = 1; target <= graph.stateCount(); ++target)
            trees += visitInTrees(graph, target, {}, [&](PatternView, std::uint64_t orientation) {
                orientations ^= orientation;
            });
        benchmark::DoNotOptimize(orientations);
    }
    state.counters["trees"] = static_cast<double>(trees);
    state.counters["trees/s"] = benchmark::Counter(static_cast<double>(trees),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_InTreesTerTerOneWay(benchmark::State& state) {
    inTreeSearch(state, numbered(bench::randomTerTerMechanism(true)));
}
void BM_InTreesOneWayLadder(benchmark::State& state) {
    inTreeSearch(state, numbered(bench::oneWayLadderMechanism(static_cast<int>(state.range(0)))));
}

void BM_ScriptComplete(benchmark::State& state) {
    scriptBytes(state, complete(static_cast<int>(state.range(0))), false);
}
void BM_DirectedScriptComplete(benchmark::State& state) {
    scriptBytes(state, complete(static_cast<int>(state.range(0))), true);
}
void BM_ScriptLadder(benchmark::State& state) {
    scriptBytes(state, ladder(static_cast<int>(state.range(0))), false);
}
void BM_DirectedScriptLadder(benchmark::State& state) {
    scriptBytes(state, ladder(static_cast<int>(state.range(0))), true);
}
void BM_DirectedScriptOneWayLadder(benchmark::State& state) {
    scriptBytes(state, oneWayLadder(static_cast<int>(state.range(0))), true);
}
// The 15-state ter-ter mechanism both ways (first argument 0) and with its product releases one
// way (1), on every thread (second argument 0) or on one: the same mechanism's script per byte
// from the spanning trees and from the in-tree search.
void BM_DirectedScriptTerTer(benchmark::State& state) {
    scriptBytes(state, numbered(bench::randomTerTerMechanism(state.range(0) != 0)), true,
                static_cast<unsigned>(state.range(1)));
}

void BM_DirectedComplete(benchmark::State& state) {
    directedTerms(state, complete(static_cast<int>(state.range(0))));
}
void BM_PatternsComplete(benchmark::State& state) {
    patternTerms(state, complete(static_cast<int>(state.range(0))));
}
void BM_DirectedLadder(benchmark::State& state) {
    directedTerms(state, ladder(static_cast<int>(state.range(0))));
}
void BM_PatternsLadder(benchmark::State& state) {
    patternTerms(state, ladder(static_cast<int>(state.range(0))));
}
void BM_DirectedOneWayLadder(benchmark::State& state) {
    directedTerms(state, oneWayLadder(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ScriptComplete)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectedScriptComplete)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScriptLadder)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectedScriptLadder)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectedScriptOneWayLadder)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DirectedScriptTerTer)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_InTreesTerTerOneWay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InTreesOneWayLadder)->Arg(15)->Arg(19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectedComplete)->DenseRange(4, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternsComplete)->DenseRange(4, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectedLadder)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternsLadder)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectedOneWayLadder)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
