#pragma once

#include "model/mechanism_graph.h"

#include <cstddef>

namespace lorimel {

// The pieces of a script that writeTermsScript has in flight (four a thread, as produceInOrder
// keeps them, each growing to twice its terms while it is made) may take a quarter of the
// memory budget. With long names a term is megabytes long: pieces then hold fewer terms, and
// the work runs on one thread.

// The bytes of the longest term of a graph's mechanism: the longest factor with its separator,
// for each of its n - 1 links.
long double longestTermOf(const MechanismGraph& graph);

// Terms per piece, at most `most` and at least 1, such that the pieces in flight on as many
// threads as the writer ever starts fit their share of the budget.
std::size_t termsPerPieceWithin(std::size_t most, long double longestTerm);

// `threads`, or 1 when pieces of one term each on that many threads would not fit. Raises
// MemoryBudgetExceeded when a single term does not.
unsigned threadsWithinBudget(unsigned threads, long double longestTerm);

} // namespace lorimel
