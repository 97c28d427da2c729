// Google Benchmark of the cycles and their fluxes (what --cycles --values does, without the
// text): every cycle and its fluxes of a 10-state mechanism with 21 links both ways (a ring, the
// chords two apart and one across), the 8-state cube of random bi-bi binding, and the
// independent set of a 40-state ladder with its detailed-balance check and its constraints.
#include "cycles/cycle_constraints.h"
#include "cycles/cycle_fluxes.h"
#include "cycles/cycle_search.h"
#include "cycles/independent_cycles.h"
#include "cycles/link_rates.h"
#include "mechanisms.h"
#include "model/link_numbering.h"
#include "model/mechanism_graph.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"
#include "model/transition_parser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lorimel::bench {
namespace {

// The graph and the rate variables are derived from the same numbered transition list, and
// `constants` runs parallel to `variables.constants`: entry i is the value of constant i.
// Benchmarks share it as const, so no run can alter the input of the next.
struct CycleModel {
    TransitionList transitions;
    MechanismGraph graph;
    RateVariables variables;
    std::vector<double> constants;
};

std::shared_ptr<const CycleModel> modelOf(const std::string& text) {
    auto model = std::make_shared<CycleModel>();
    model->transitions = parseTransitions(splitMechanismLines(text));
    // Numbering comes first because the graph and the rate variables below are both built from
    // this list.
    numberLinks(model->transitions);
    std::int32_t states = 0;
    // The highest state number at either end of a transition serves as the number of states; an
    // empty list leaves it 0.
    for (const Transition& transition : model->transitions)
        states = std::max({states, transition.fromState, transition.toState});
    model->graph = MechanismGraph(model->transitions, states);
    model->variables = readRateVariables(model->transitions);
    // Values repeat every seven constants, from 0.5 (i = 0) up to 2.0 (i = 6) and back to 0.5 (i =
    // 7), so they are positive, differ between neighbours and are the same on every run.
    for (std::size_t i = 0; i < model->variables.constants.size(); ++i)
        model->constants.push_back(0.5 + static_cast<double>(i % 7) * 0.25);
    return model;
}

// Both directions of each link, line i naming k<i>.
std::string bothWays(const std::vector<std::pair<int, int>>& links) {
    std::string text;
    int line = 0;
    for (const auto& [a, b] : links) {
        // Link n, counted from 0, gets k(2n+1) forward and k(2n+2) back: the third link has k5 and
        // k6.
        text += std::to_string(a) + " " + std::to_string(b) + " k" + std::to_string(++line) + "\n";
        text += std::to_string(b) + " " + std::to_string(a) + " k" + std::to_string(++line) + "\n";
    }
    return text;
}

std::string ringWithChords() {
    std::vector<std::pair<int, int>> links;
    for (int state = 1; state <= 10; ++state) {
        links.emplace_back(state, state % 10 + 1);
        links.emplace_back(state, (state + 1) % 10 + 1);
    }
    links.emplace_back(1, 6);
    return bothWays(links);
}

// Two rows of 20 states, each row a path and each column a rung.
std::string ladder40() {
    std::vector<std::pair<int, int>> links;
    for (int column = 1; column <= 20; ++column) {
        links.emplace_back(column, column + 20);
        // The last column has a rung but no step onward. Without this test 20 would join 21, the
        // start of the other row, and 40 would lead to a new state 41. The result is 20 rungs and
        // 38 row links, 58 in all, hence 58 - 40 + 1 = 19 independent cycles.
        if (column < 20) {
            links.emplace_back(column, column + 1);
            links.emplace_back(column + 20, column + 21);
        }
    }
    return bothWays(links);
}

// Search, rates and fluxes are all inside the timed loop; only the model is prepared beforehand.
// The cycle count is the same in each pass, so the last one is reported.
void allCycleFluxes(benchmark::State& state, const std::shared_ptr<const CycleModel>& model) {
    std::size_t cycles = 0;
    for (auto _ : state) {
        const CycleSearch search = findCycles(model->graph);
        const LinkRates rates = linkRates(model->graph, model->variables, model->constants, {});
        const CycleFluxes fluxes = evaluateCycles(model->graph, rates, search.cycles);
        benchmark::DoNotOptimize(fluxes.cycles.data());
        cycles = search.cycles.size();
    }
    state.counters["cycles"] = static_cast<double>(cycles);
}

void independentBalance(benchmark::State& state, const std::shared_ptr<const CycleModel>& model) {
    std::size_t unbalanced = 0;
    for (auto _ : state) {
        const std::vector<Cycle> independent = independentCycles(model->graph);
        const LinkRates rates = linkRates(model->graph, model->variables, model->constants, {});
        const std::vector<CycleValues> forces = cycleForces(model->graph, rates, independent);
        // Counts the independent cycles whose force fails the balance test; reporting the count
        // also puts the computed forces to use.
        unbalanced = static_cast<std::size_t>(
            std::count_if(forces.begin(), forces.end(),
                          [](const CycleValues& cycle) { return !isBalanced(cycle.force); }));
    }
    state.counters["unbalanced"] = static_cast<double>(unbalanced);
}

// What --cycles --constrain does: the independent set and one constant of each in terms of the
// others.
void independentConstraints(benchmark::State& state,
                            const std::shared_ptr<const CycleModel>& model) {
    // Built once ahead of the loop, so its cost is not timed.
    ConstraintSpelling spelling{model->variables.constants, model->variables.species};
    std::size_t constraints = 0;
    for (auto _ : state) {
        const std::vector<Cycle> independent = independentCycles(model->graph);
        constraints =
            balanceConstraints(model->graph, model->variables, independent, {}, spelling).size();
    }
    state.counters["constraints"] = static_cast<double>(constraints);
}

// Models are built here, before any timing starts, and the registered benchmarks keep them alive
// through their shared pointers. The two ladder entries each build their own.
void registerAll() {
    benchmark::RegisterBenchmark("cycles/ring10-chords21", allCycleFluxes,
                                 modelOf(ringWithChords()))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cycles/cube", allCycleFluxes, modelOf(cubeMechanism()))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("independent-balance/ladder40", independentBalance,
                                 modelOf(ladder40()))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("independent-constraints/ladder40", independentConstraints,
                                 modelOf(ladder40()))
        ->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace lorimel::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Registration has to precede the run, which picks from the benchmarks registered by then.
    lorimel::bench::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
