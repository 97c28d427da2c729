#include "piece_budget.h"

#include "model/memory_budget.h"

#include <algorithm>

namespace lorimel {

namespace {

constexpr long double shareOfBudget = 0.25L;
// As many threads as writeTermsScript starts at most.
constexpr unsigned mostThreads = 8;

long double share() {
    return static_cast<long double>(memoryBudgetBytes()) * shareOfBudget;
}

// The pieces produceInOrder holds at once on `threads` threads.
long double piecesInFlight(unsigned threads) {
    return threads <= 1 ? 1.0L : 4.0L * threads;
}

} // namespace

long double longestTermOf(const MechanismGraph& graph) {
    std::size_t longestFactor = 0;
    for (const std::vector<LinkDirection>& directions : graph.linkDirections())
        for (const LinkDirection& direction : directions)
            longestFactor = std::max(longestFactor, direction.factor.size());
    // Each factor with its '*', or the " + " before the term.
    return std::max<long double>(graph.stateCount() - 1, 1) *
           static_cast<long double>(longestFactor + 3);
}

std::size_t termsPerPieceWithin(std::size_t most, long double longestTerm) {
    const long double fits = share() / (piecesInFlight(mostThreads) * 2 * longestTerm);
    return static_cast<std::size_t>(
        std::clamp<long double>(fits, 1, static_cast<long double>(most)));
}

unsigned threadsWithinBudget(unsigned threads, long double longestTerm) {
    checkMemoryBudget(2 * longestTerm, 1 / shareOfBudget,
                      "a term of the script is too large for this machine's memory");
    return piecesInFlight(threads) * 2 * longestTerm > share() ? 1 : threads;
}

} // namespace lorimel
