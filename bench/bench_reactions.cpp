// A reaction file read and converted into the numbered lines and form names (readMechanismText):
// a cycle of 2,000 steps through 2,000 enzyme forms, written in the order of the cycle and
// backwards, where every form is found only once all the steps after it are read.
#include "session/mechanism_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The cycle E0 -> E1 -> ... -> E0, each step binding or releasing one of seven ligands; every
// third step one way.
std::string reactionCycle(int steps, bool backwards) {
    std::string text = "# a cycle of steps\n";
    for (int k = 0; k < steps; ++k) {
        const int i = backwards ? (k == 0 ? 0 : steps - k) : k;
        const std::string from = std::to_string(i);
        const std::string to = std::to_string((i + 1) % steps);
        const std::string ligand = std::to_string(i % 7);
        if (i % 3 == 2)
            text.append("E").append(from).append(" -> E").append(to).append(" + L").append(ligand);
        else
            text.append("E").append(from).append(" + L").append(ligand).append(" <=> E").append(to);
        text.append(" : kf").append(from);
        if (i % 3 != 2)
            text.append(" kr").append(from);
        text.append("\n");
    }
    return text;
}

void readReactionFile(benchmark::State& state, bool backwards) {
    const std::string text = reactionCycle(static_cast<int>(state.range(0)), backwards);
    for (auto _ : state) {
        lorimel::MechanismText read = lorimel::readMechanismText(text);
        benchmark::DoNotOptimize(read.lines.data());
    }
}

void BM_ReactionFile(benchmark::State& state) {
    readReactionFile(state, false);
}
void BM_ReactionFileBackwards(benchmark::State& state) {
    readReactionFile(state, true);
}

} // namespace

BENCHMARK(BM_ReactionFile)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReactionFileBackwards)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
