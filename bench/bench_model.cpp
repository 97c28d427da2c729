/*
 * Turns mechanism text into the shared, read-only model that benchmarks run on, parsing and
 * numbering the transitions before building matrices from them, and generating patterns only on
 * request.
 */
#include "bench_model.h"

#include "model/link_numbering.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/pattern_generator.h"
#include "trees/tree_count.h"

#include <utility>

namespace lorimel::bench {

std::shared_ptr<const BenchModel> modelOf(const std::string& text, bool withPatterns) {
    auto model = std::make_shared<BenchModel>();
    model->transitions = parseTransitions(splitMechanismLines(text));
    numberLinks(model->transitions);
    MechanismMatrices matrices = buildMatrices(model->transitions);
    model->states = static_cast<std::int32_t>(matrices.kineticMatrix.size());
    model->linkMatrix = std::move(matrices.linkMatrix);
    if (withPatterns) {
        PatternGenerator generator;
        // The link matrix was moved into the model above, so it is read from there, not from
        // `matrices`.
        generator.generate(model->linkMatrix, estimatePatterns(model->linkMatrix));
        model->patterns = generator.patterns();
    }
    return model;
}

} // namespace lorimel::bench
