// Google Benchmark of the kinetic parameters beside the rate law they come from: the ordered
// bi-bi, the 15-state random ter-ter mechanism with its species (5,715 denominator monomials,
// of several forward terms, so without constants), and an ordered bi-bi whose central complex
// is six states all joined (constants of thousands of terms). Each run builds the rate law, so
// that the two times compare as the two commands (--parameters and --rate-law) do; the
// parameters alone are timed on a rate law built once.
#include "expressions/byte_sink.h"
#include "expressions/printers/kinetic_parameters_text.h"
#include "expressions/printers/matlab_rate_law_printer.h"
#include "mechanisms.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_graph.h"
#include "model/mechanism_reader.h"
#include "model/rate_field.h"
#include "model/transition_parser.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include "rate_law_model.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace lorimel::bench {
namespace {

// The ordered bi-bi E + A <=> EA, EA + B <=> X1, X1 ... Xm (every pair joined), Xm <=> EQ + P,
// EQ <=> E + Q, line i naming k<i>.
std::string centralCompleteMechanism(int m) {
    std::string text;
    int line = 0;
    auto step = [&](int from, int to, const char* forward, const char* reverse) {
        for (const auto& [a, b, species] : {std::tuple(from, to, forward), {to, from, reverse}}) {
            text += std::to_string(a) + " " + std::to_string(b) + " k" + std::to_string(++line);
            if (species != nullptr)
                text += std::string("*") + species;
            text += "\n";
        }
    };
    step(1, 2, "A", nullptr);
    step(2, 3, "B", nullptr);
    for (int i = 3; i < 3 + m; ++i) {
        for (int j = i + 1; j < 3 + m; ++j)
            step(i, j, nullptr, nullptr);
    }
    step(2 + m, 3 + m, nullptr, "P");
    step(3 + m, 1, nullptr, "Q");
    return text;
}

// What --rate-law does: the rate law and its MATLAB text.
void rateLaw(benchmark::State& state, const std::shared_ptr<const RateLawModel>& model) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const RateLaw law(model->transitions, model->states, model->variables, model->selection);
        CountingSink sink;
        writeMatlabRateLaw(law, model->transitions, sink);
        bytes = sink.count();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// What --parameters does: the rate law, its kinetic parameters and their text.
void parameters(benchmark::State& state, const std::shared_ptr<const RateLawModel>& model) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const RateLaw law(model->transitions, model->states, model->variables, model->selection);
        const KineticParameters found = kineticParameters(law);
        bytes = kineticParametersText(law, found).size();
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1e3;
}

// The kinetic parameters alone, on a rate law built once.
void parametersAlone(benchmark::State& state, const std::shared_ptr<const RateLawModel>& model) {
    const RateLaw law(model->transitions, model->states, model->variables, model->selection);
    std::size_t constants = 0;
    for (auto _ : state) {
        const KineticParameters found = kineticParameters(law);
        constants = found.constants.size();
        benchmark::DoNotOptimize(constants);
    }
    state.counters["constants"] = static_cast<double>(constants);
}

void registerAll() {
    std::vector<NamedMechanism> mechanisms = rateLawMechanisms();
    mechanisms.push_back({"central6-rate", centralCompleteMechanism(6)});
    for (const NamedMechanism& mechanism : mechanisms) {
        const bool large = mechanism.name != "orderedbibi-rate";
        const auto model = rateLawModelOf(mechanism.text, benchmarkedStep(mechanism.name));
        const std::string name(mechanism.name);
        auto* r = benchmark::RegisterBenchmark(("rate-law/" + name).c_str(), rateLaw, model);
        auto* p = benchmark::RegisterBenchmark(("parameters/" + name).c_str(), parameters, model);
        auto* a = benchmark::RegisterBenchmark(("parameters-alone/" + name).c_str(),
                                               parametersAlone, model);
        for (auto* benchmark : {r, p, a}) {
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
