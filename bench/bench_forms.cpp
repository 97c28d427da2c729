// Google Benchmark of the output forms: the expanded script of complete8 in every language and
// the split shape into a sink that only counts the bytes, beside the default one, and the
// compact script of the mechanisms beyond any expanded form.
#include "bench_model.h"
#include "expressions/expression_builder.h"
#include "expressions/printers/compact_script.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/printers/python_printer.h"
#include "expressions/printers/sympy_printer.h"
#include "expressions/printers/term_matrix.h"
#include "mechanisms.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace lorimel::bench {
namespace {

using PrinterMaker = std::function<std::unique_ptr<ScriptPrinter>(const BenchModel&)>;

// The builder and the printer are made once, ahead of the timed loop, so the time is that of
// writeScript alone. The printer comes from a maker because this function can be entered more than
// once while the library settles on an iteration count.
void expanded(benchmark::State& state, const std::shared_ptr<const BenchModel>& model,
              const PrinterMaker& make) {
    const ExpressionBuilder builder(model->transitions, model->patterns, model->states);
    const std::unique_ptr<ScriptPrinter> printer = make(*model);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        builder.writeScript(sink, *printer);
        bytes = sink.count();
    }
    // bytes holds the last pass's count, not a sum, because each pass has a new sink. It is
    // multiplied up here: 3 passes of 1000 bytes report 3000.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// Reads only the transitions and the number of states, never the model's patterns, so it also
// serves mechanisms whose patterns are too many to list.
void compact(benchmark::State& state, const std::shared_ptr<const BenchModel>& model) {
    const MatlabPrinter printer;
    std::uint64_t bytes = 0;
    CompactCounts counts;
    for (auto _ : state) {
        CountingSink sink;
        counts = writeCompactScript(sink, model->transitions, model->states, printer);
        bytes = sink.count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    // The updates of one script, taken from the last pass; a plain counter, neither summed over
    // the passes nor divided by time.
    state.counters["updates"] = static_cast<double>(counts.updates);
}

} // namespace
} // namespace lorimel::bench

int main(int argc, char** argv) {
    using namespace lorimel;
    using namespace lorimel::bench;
    std::string complete8;
    for (const NamedMechanism& mechanism : benchMechanisms()) {
        if (mechanism.name == "complete8")
            complete8 = mechanism.text;
    }
    const auto model = modelOf(complete8, true);
    // Each maker is handed the model, though only "data" uses it: its printer needs the
    // transitions and the number of states when constructed.
    const std::pair<const char*, PrinterMaker> printers[] = {
        {"matlab", [](const BenchModel&) { return std::make_unique<MatlabPrinter>(); }},
        {"split",
         [](const BenchModel&) {
             return std::make_unique<MatlabPrinter>(MatlabPrinter::Shape::Split);
         }},
        {"python", [](const BenchModel&) { return std::make_unique<PythonPrinter>(); }},
        {"sympy", [](const BenchModel&) { return std::make_unique<SympyPrinter>(); }},
        {"data",
         [](const BenchModel& m) {
             return std::make_unique<TermMatrixPrinter>(m.transitions, m.states);
         }},
    };
    // Measured in wall-clock time, since writeScript may share the work among threads whose CPU
    // time the main thread's clock would miss.
    for (const auto& [name, make] : printers)
        benchmark::RegisterBenchmark((std::string("expanded/complete8/") + name).c_str(), expanded,
                                     model, make)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const NamedMechanism& mechanism : compactMechanisms())
        benchmark::RegisterBenchmark(("compact/" + std::string(mechanism.name)).c_str(), compact,
                                     modelOf(mechanism.text, false))
            ->Unit(benchmark::kMillisecond);
    // The same model as the expanded runs, so both forms can be compared on one mechanism.
    benchmark::RegisterBenchmark("compact/complete8", compact, model)
        ->Unit(benchmark::kMillisecond);
    // Takes the library's own flags, such as the filter, out of argv, so it must come before the
    // run; benchmarks registered after the run would not be included.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
