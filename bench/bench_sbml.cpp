// The SBML form of a 10,000-step mechanism written and read back (target: under 1 s the pair),
// without steps and with the steps that add products.
#include "model/reaction_step.h"
#include "model/transition.h"
#include "sbml/sbml_model.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A cycle of 5,000 forms, each step both ways, the forward one binding a ligand of ten: 10,000
// reactions, 10,000 rate constants.
lorimel::TransitionList tenThousandSteps() {
    constexpr std::int32_t forms = 5000;
    lorimel::TransitionList transitions;
    for (std::int32_t state = 1; state <= forms; ++state) {
        const std::int32_t next = state % forms + 1;
        const std::string step = std::to_string(state);
        transitions.push_back({state, next, "k" + step + "*L" + std::to_string(state % 10), 0});
        transitions.push_back({next, state, "km" + step, 0});
    }
    return transitions;
}

void writeAndRead(benchmark::State& state) {
    const lorimel::TransitionList transitions = tenThousandSteps();
    for (auto _ : state) {
        const std::string document = lorimel::writeSbml(transitions, 5000, {}, {});
        const lorimel::SbmlMechanism read = lorimel::readSbml(document);
        benchmark::DoNotOptimize(read.lines.data());
    }
}
BENCHMARK(writeAndRead)->Unit(benchmark::kMillisecond);

// The same steps as a reaction file keeps them: the forward one turns its ligand into P, so that
// each reaction also writes and reads a ligand among its products.
std::vector<lorimel::ReactionStep> stepsForming(const lorimel::TransitionList& transitions) {
    std::vector<lorimel::ReactionStep> steps;
    // The ligand of the forward line is the one its rate field names, L0 to L9.
    const std::string ligands = "0123456789";
    for (std::size_t line = 0; line + 1 < transitions.size(); line += 2) {
        std::string ligand = "L";
        ligand += ligands[(line / 2 + 1) % 10];
        steps.push_back({line, line + 1, {{ligand, -1}, {"P", 1}}});
    }
    return steps;
}

void writeAndReadSteps(benchmark::State& state) {
    const lorimel::TransitionList transitions = tenThousandSteps();
    const std::vector<lorimel::ReactionStep> steps = stepsForming(transitions);
    for (auto _ : state) {
        const std::string document = lorimel::writeSbml(transitions, 5000, {}, {}, steps);
        const lorimel::SbmlMechanism read = lorimel::readSbml(document);
        benchmark::DoNotOptimize(read.steps.data());
    }
}
BENCHMARK(writeAndReadSteps)->Unit(benchmark::kMillisecond);

void write(benchmark::State& state) {
    const lorimel::TransitionList transitions = tenThousandSteps();
    for (auto _ : state) {
        const std::string document = lorimel::writeSbml(transitions, 5000, {}, {});
        benchmark::DoNotOptimize(document.data());
    }
}
BENCHMARK(write)->Unit(benchmark::kMillisecond);

void read(benchmark::State& state) {
    const std::string document = lorimel::writeSbml(tenThousandSteps(), 5000, {}, {});
    for (auto _ : state) {
        const lorimel::SbmlMechanism mechanism = lorimel::readSbml(document);
        benchmark::DoNotOptimize(mechanism.lines.data());
    }
}
BENCHMARK(read)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
