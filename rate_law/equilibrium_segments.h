#pragma once

// The segments of a mechanism whose fast links stay at equilibrium: the forms that fast links
// join, with each form's equilibrium weight.

#include "model/mechanism_graph.h"
#include "model/reaction_step.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A fast link, as the pair of its states, the lower first.
struct FastLink {
    std::int32_t lower = 0;
    std::int32_t upper = 0;

    friend bool operator==(const FastLink&, const FastLink&) = default;
};

// Fast links that do not fit the mechanism, or a velocity they leave open: what() says why.
class RapidEquilibriumError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The forms joined by fast links. Within a segment the fast links of a spanning tree set every
// form's equilibrium weight: the product, over the tree's links each read toward the form, of
// that direction's fast rate fields (its in-tree into the form within the segment). That is the
// form's equilibrium share times a monomial common to the segment, so the shares are weights
// over their sum. A fast link beyond the tree closes a cycle: detailed balance fixes its ratio
// from the tree's, and its constants take no part.
struct EquilibriumSegments {
    std::int32_t stateCount = 0;
    // By line of the TransitionList: 1 where the line is fast.
    std::vector<char> fastLine;
    // By state - 1: the 0-based segment of the state.
    std::vector<std::uint32_t> segmentOfState;
    // The states of each segment, ascending; segments in order of their lowest state.
    std::vector<std::vector<std::int32_t>> statesOfSegment;
    // The fast links in ascending order, those of the spanning trees and those that close a
    // cycle.
    std::vector<FastLink> fastLinks;
    std::vector<FastLink> treeLinks;
    std::vector<FastLink> cycleLinks;
    // By state - 1: the fast lines of the weight's product, one set per tree link, each set the
    // parallel lines of the direction toward the state (their fields add).
    std::vector<std::vector<std::vector<std::size_t>>> weightLines;
    // Lines between two states 1..n that are not fast.
    std::size_t slowLines = 0;
};

// The segments' own graph, over states 1..m for the m segments: a line for each slow line
// between two segments (a line between states 1..n that is not fast), its rate field "s<line>",
// its links numbered. The slow lines within one segment take no part in it.
struct SegmentGraph {
    TransitionList lines;
    std::vector<std::size_t> lineOf; // by line of `lines`: the line of the file it stands for
    MechanismGraph graph;
};
SegmentGraph segmentGraph(const EquilibriumSegments& segments, const TransitionList& transitions);

// The fast lines of the file's steps marked fast (none where it keeps no steps) added to
// `fastLine`, one entry per line of `transitions`.
void addFastSteps(std::vector<char>& fastLine, std::span<const ReactionStep> steps);

// Reads `text`, links FROM:TO joined by commas (spaces around each allowed), as the links whose
// lines are all fast. Raises
// RapidEquilibriumError for a malformed link, a state outside 1..n, a link the file does not
// hold, a link named twice (in either order) and a link with lines one way only (no
// equilibrium).
std::vector<char> readFastLinks(std::string_view text, const MechanismGraph& graph,
                                const TransitionList& transitions);

// The segments of the fast lines `fastLine` (one entry per line of `transitions`; both
// directions of a link that holds a fast line must hold one). Raises RapidEquilibriumError for
// a fast link with fast lines one way only.
EquilibriumSegments findEquilibriumSegments(const TransitionList& transitions,
                                            std::int32_t stateCount, std::vector<char> fastLine);

// The fast links as text, "1:2, 2:3".
std::string fastLinksText(const std::vector<FastLink>& links);

// State `state`'s equilibrium weight as text: the product of its weight's factors, each the
// rate fields of one direction ("k2*(k4+k5)", "1" for none), a dissociation step's forward
// field without its unit constant ("S" for "1*S").
std::string weightText(const EquilibriumSegments& segments, const TransitionList& transitions,
                       std::int32_t state);

// Each state's equilibrium share where every link is fast, one line per state,
// "state 2 = EA: k1*A / W", W the sum of the products; `stateNames` may be empty.
std::string equilibriumFractionsText(const EquilibriumSegments& segments,
                                     const TransitionList& transitions,
                                     const std::vector<std::string>& stateNames);

} // namespace lorimel
