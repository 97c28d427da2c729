/*
 * Turns a mechanism graph into a script by one of four routes, which differ in where the trees
 * come from: one shared list, that list with a mask per tree, a search in parts, or a list per
 * state. Each route wraps its trees in a term source for writeTermsScript, the one call given the
 * sink, so a listing that exceeds the memory budget leaves the sink untouched.
 */
#include "directed_expression_builder.h"

#include "directed_listed_terms_internal.h"
#include "directed_searched_terms_internal.h"
#include "expression_script.h"
#include "patterns/pattern_generator.h"
#include "printers/matlab_printer.h"
#include "trees/tree_route.h"

#include <vector>

namespace lorimel {

// ownGraph_ is declared before graph_, so the graph exists when graph_ binds to it; the order of
// the two members matters.
DirectedExpressionBuilder::DirectedExpressionBuilder(const TransitionList& transitions,
                                                     std::int32_t stateCount)
    : ownGraph_(std::in_place, transitions, stateCount), graph_(*ownGraph_),
      transitions_(transitions) {}

DirectedExpressionBuilder::DirectedExpressionBuilder(const MechanismGraph& graph,
                                                     const TransitionList& transitions)
    : graph_(graph), transitions_(transitions) {}

void DirectedExpressionBuilder::writeScript(ByteSink& sink) const {
    writeScript(sink, MatlabPrinter());
}

void DirectedExpressionBuilder::writeScript(ByteSink& sink, const ScriptPrinter& printer) const {
    using namespace directed_terms;
    const auto n = static_cast<std::size_t>(graph_.stateCount());
    const StateTreeRoute chosen = chooseStateTreeRoute(graph_);
    switch (chosen.route) {
    case TreeRoute::DirectedSpanningTrees: {
        // The in-trees of each state are the spanning trees, listed once.
        const PatternGenerator spanning = spanningTrees(graph_);
        ListedTerms terms(graph_, std::vector<const PatternList*>(n, &spanning.patterns()), true);
        writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
        return;
    }
    case TreeRoute::KeptSpanningTrees: {
        const PatternGenerator spanning = spanningTrees(graph_);
        // A tree that leads into states 1 and 3 alone gets the mask 1 + 4 = 5, and its terms are
        // written for those two states only.
        const std::vector<std::uint64_t> targets = treeTargets(graph_, spanning.patterns());
        ListedTerms terms(graph_, std::vector<const PatternList*>(n, &spanning.patterns()), false,
                          &targets);
        writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
        return;
    }
    case TreeRoute::SearchedInParts: {
        SearchedTerms terms = searchedTerms(graph_, inTreesOfEveryState(chosen, graph_));
        writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
        return;
    }
    case TreeRoute::ListedInTrees:
        break;
    }
    // treesOf points into this vector, so it must neither grow nor go before the writing ends.
    const std::vector<PatternList> listed = inTreesOfEveryState(graph_, threadLimit_);
    std::vector<const PatternList*> treesOf;
    for (const PatternList& trees : listed)
        treesOf.push_back(&trees);
    ListedTerms terms(graph_, std::move(treesOf), false);
    writeTermsScript(sink, transitions_, terms, printer, threadLimit_);
}

} // namespace lorimel
