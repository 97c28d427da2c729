// The diagram's layout and rendering by Graphviz, by size of mechanism: the ladder and the
// random sparse mechanisms go to dot, the dense complete ones to sfdp.
#include "bench/mechanisms.h"
#include "diagram/graphviz_diagram.h"
#include "diagram/mechanism_diagram.h"
#include "model/mechanism_reader.h"
#include "session/mechanism_session.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

// `states` states on a cycle (so that the mechanism is connected) with random chords, no state
// in more than `maxSteps` steps, every step listed both ways.
std::string randomSparseMechanism(int states, int maxSteps, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> steps(static_cast<std::size_t>(states) + 1, 0);
    std::set<std::pair<int, int>> pairs;
    auto add = [&](int a, int b) {
        if (a == b || steps[std::size_t(a)] >= maxSteps || steps[std::size_t(b)] >= maxSteps ||
            !pairs.insert({std::min(a, b), std::max(a, b)}).second)
            return;
        ++steps[std::size_t(a)];
        ++steps[std::size_t(b)];
    };
    for (int state = 1; state <= states; ++state)
        add(state, state % states + 1);
    std::uniform_int_distribution<int> pick(1, states);
    for (int attempt = 0; attempt < states * 4; ++attempt)
        add(pick(random), pick(random));
    std::string text;
    int line = 0;
    for (const auto& [a, b] : pairs) {
        text += std::to_string(a) + " " + std::to_string(b) + " k" + std::to_string(++line) + "\n";
        text += std::to_string(b) + " " + std::to_string(a) + " k" + std::to_string(++line) + "\n";
    }
    return text;
}

void drawDiagram(benchmark::State& state, const std::string& text, lorimel::DiagramFormat format) {
    lorimel::Workspace workspace;
    lorimel::openMechanism(workspace, lorimel::splitMechanismLines(text));
    const lorimel::MechanismDiagram diagram =
        lorimel::mechanismDiagram(workspace.mechanismGraph, workspace.transitionList);
    for (auto _ : state)
        benchmark::DoNotOptimize(lorimel::renderDiagram(diagram, format));
    state.counters["states"] = static_cast<double>(diagram.states.size());
    state.counters["links"] = static_cast<double>(diagram.linkCount);
}

void BM_Random60Svg(benchmark::State& state) {
    drawDiagram(state, randomSparseMechanism(60, 3, 60), lorimel::DiagramFormat::Svg);
}
void BM_Random60Png(benchmark::State& state) {
    drawDiagram(state, randomSparseMechanism(60, 3, 60), lorimel::DiagramFormat::Png);
}
// The largest layered by dot: 24 states, up to 4 steps each.
void BM_Random24Svg(benchmark::State& state) {
    drawDiagram(state, randomSparseMechanism(24, 4, 24), lorimel::DiagramFormat::Svg);
}
// Near the limit of what is drawn at all.
void BM_Random400Svg(benchmark::State& state) {
    drawDiagram(state, randomSparseMechanism(400, 6, 400), lorimel::DiagramFormat::Svg);
}
void BM_Ladder30Svg(benchmark::State& state) {
    drawDiagram(state, lorimel::bench::ladderMechanism(30), lorimel::DiagramFormat::Svg);
}
void BM_Complete30Svg(benchmark::State& state) {
    drawDiagram(state, lorimel::bench::completeMechanism(30), lorimel::DiagramFormat::Svg);
}

} // namespace

BENCHMARK(BM_Random60Svg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Random60Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Random24Svg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Random400Svg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ladder30Svg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Complete30Svg)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
