#pragma once

#include "cycles/cycle.h"
#include "expressions/byte_sink.h"
#include "expressions/printers/language_names.h"
#include "model/mechanism_graph.h"
#include "model/rate_field.h"
#include "model/transition.h"

#include <cstddef>
#include <vector>

namespace lorimel {

// The mechanism whose cycles a form writes: its lines, their graph and their rate variables.
struct CycleMechanism {
    const TransitionList& transitions;
    const MechanismGraph& graph;
    const RateVariables& variables;
};

// Writes the cycles' products and fluxes as functions of the rate constants K (one value per
// line; a name on several lines takes its first line's value) and the concentrations C, lines
// ending with LF. For each cycle: Pi+ and Pi-, the products of its rates each way; sigma, the
// sum over its flux diagrams (the in-trees of the graph with its states joined, each a product
// of rates); and the fluxes pi_plus * sigma / D, pi_minus * sigma / D and their difference, D
// the sum over every state of its in-trees.
// - MATLAB: the function [pi_plus, pi_minus, sigma, flux_plus, flux_minus, net_flux] =
//   CycleFluxes(K, C), each a column by cycle;
// - Python: cycle_fluxes(K, C), returning the six as lists by cycle;
// - SymPy: a module with the Symbols K (by line) and C and the six lists of expressions;
// - LaTeX: the products, the sums and the fluxes for amsmath's align* (a fragment, or with
//   `wholeDocument` a document); the caller refuses more than mostCycleLatexTerms terms.
// Sums stand in statements of at most cycleTermsPerStatement terms.
void writeCycleForm(const CycleMechanism& mechanism, const std::vector<Cycle>& cycles,
                    OutputLanguage language, bool wholeDocument, ByteSink& sink);

inline constexpr std::size_t cycleTermsPerStatement = 1000;
inline constexpr std::size_t mostCycleLatexTerms = 1000;

// The terms of every sigma and of D together, as the forms write them.
std::size_t cycleFormTermCount(const CycleMechanism& mechanism, const std::vector<Cycle>& cycles);

} // namespace lorimel
