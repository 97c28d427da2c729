#include "directed_term_source_internal.h"
#include "piece_budget.h"

#include <algorithm>

namespace lorimel::directed_terms {

namespace {

// Trees per piece of a numerator that one thread makes at a time, at most.
constexpr std::size_t mostTreesPerPiece = 4096;
constexpr std::size_t leastTreesPerPiece = 256;
constexpr std::size_t piecesWanted = 64;

// The directions of each link by its position + 1 in graph.links(): each link's directions in
// the order the file first gives them, the order in which TreeDirector takes its candidates.
LinkDirections directionsByPosition(const MechanismGraph& graph) {
    LinkDirections directions(graph.links().size() + 1);
    for (std::size_t k = 0; k < graph.links().size(); ++k) {
        for (const GraphDirection& direction : graph.links()[k].directions)
            directions[k + 1].push_back({direction.step.from, direction.step.to, direction.factor});
    }
    return directions;
}

} // namespace

long double listedTreeBytes(const MechanismGraph& graph) {
    const std::int32_t n = graph.stateCount();
    return static_cast<long double>(n > 1 ? n - 1 : 1) *
               static_cast<long double>(graph.links().size() < 255 ? 1 : 2) +
           (n <= static_cast<std::int32_t>(InTreeOrder::mostLinks) + 1 ? sizeof(std::uint64_t) : 0);
}

// At most mostTreesPerPiece and as many as the pieces in flight leave room for, and some
// piecesWanted pieces in all.
std::size_t treesPerPieceFor(std::size_t work, long double longestTerm) {
    return std::min(termsPerPieceWithin(mostTreesPerPiece, longestTerm),
                    std::max(leastTreesPerPiece, work / piecesWanted));
}

TermScratch::TermScratch(const MechanismGraph& graph, const LinkDirections& byPosition)
    : inTreeOrder(byPosition, graph.stateCount()), director(byPosition, graph.stateCount()),
      fallback(graph) {}

DirectedTermSource::DirectedTermSource(const MechanismGraph& graph)
    : graph_(graph), byPosition_(directionsByPosition(graph)), longestTerm_(longestTermOf(graph)) {}

} // namespace lorimel::directed_terms
