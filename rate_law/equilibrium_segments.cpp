// The segments of the fast links: union by union in ascending link order, so that the first
// links of a cycle make the tree and the last closes it.

#include "equilibrium_segments.h"

#include "model/link_numbering.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace lorimel {

namespace {

std::string linkText(std::int32_t from, std::int32_t to) {
    return std::to_string(from) + ":" + std::to_string(to);
}

// The whole of `text` must be one number: from_chars skips no spaces, so "1 : 2" fails on "1 ",
// and "2x", an empty text or a number too large for 32 bits fails the same way. "-1" does parse,
// and is turned away by the range test. `item` is the full link and serves only the messages.
std::int32_t readState(std::string_view text, std::string_view item, std::int32_t stateCount) {
    std::int32_t state = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), state);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        throw RapidEquilibriumError("\"" + std::string(item) +
                                    "\" is no link FROM:TO of two state numbers");
    if (state < 1 || state > stateCount)
        throw RapidEquilibriumError("the link " + std::string(item) + " names state " +
                                    std::to_string(state) + ", and the states are 1 to " +
                                    std::to_string(stateCount));
    return state;
}

// Each step points the state at its grandparent, so later searches over the same chain are
// shorter. The loop ends because a root is its own parent.
std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t state) {
    while (parent[state] != state) {
        parent[state] = parent[parent[state]];
        state = parent[state];
    }
    return state;
}

} // namespace

// Relies on fastLine having an entry for each line of `transitions` and on segmentOfState covering
// states 1 to n.
SegmentGraph segmentGraph(const EquilibriumSegments& segments, const TransitionList& transitions) {
    const std::int32_t n = segments.stateCount;
    SegmentGraph result;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        // The range tests come before the lookups in segmentOfState, which take state - 1 as an
        // index.
        if (segments.fastLine[i] || t.fromState < 1 || t.fromState > n || t.toState < 1 ||
            t.toState > n || t.fromState == t.toState)
            continue;
        const std::uint32_t from = segments.segmentOfState[std::size_t(t.fromState - 1)];
        const std::uint32_t to = segments.segmentOfState[std::size_t(t.toState - 1)];
        // A slow line inside one segment would run from a graph state to itself, so it is dropped
        // here.
        if (from == to)
            continue;
        // The graph's states count from 1 and the segments from 0, hence the + 1. The rate field
        // names the line counted from 1 while lineOf keeps its index: transitions[4] becomes "s5"
        // with 4 in lineOf.
        result.lines.push_back(
            {std::int32_t(from + 1), std::int32_t(to + 1), "s" + std::to_string(i + 1), 0});
        result.lineOf.push_back(i);
    }
    // The lines were pushed with 0 in their last field, so they are numbered before the graph is
    // built from them.
    numberLinks(result.lines);
    result.graph = MechanismGraph(result.lines, std::int32_t(segments.statesOfSegment.size()));
    return result;
}

// Only sets entries, so marks already in `fastLine` stay. A fast step without a reverse line marks
// one direction alone, which findEquilibriumSegments refuses unless another fast line runs the
// other way.
void addFastSteps(std::vector<char>& fastLine, std::span<const ReactionStep> steps) {
    for (const ReactionStep& step : steps) {
        if (!step.fast)
            continue;
        fastLine[step.forwardLine] = 1;
        if (step.reverseLine)
            fastLine[*step.reverseLine] = 1;
    }
}

// Cuts the text at its commas, checks each item against the graph and marks the lines of both
// directions. The first item that fails throws, so no partial result gets out.
std::vector<char> readFastLinks(std::string_view text, const MechanismGraph& graph,
                                const TransitionList& transitions) {
    std::vector<char> fastLine(transitions.size(), 0);
    std::set<std::pair<std::int32_t, std::int32_t>> named;
    std::size_t start = 0;
    // The body runs at least once, and once more after a trailing comma. An empty text and "1:2,"
    // therefore each yield an empty item, which has no colon and throws.
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::string_view item = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Spaces around a link, as in "1:2, 2:3", are no part of it.
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            throw RapidEquilibriumError("\"" + std::string(item) +
                                        "\" is no link FROM:TO of two state numbers");
        const std::int32_t from = readState(item.substr(0, colon), item, graph.stateCount());
        const std::int32_t to = readState(item.substr(colon + 1), item, graph.stateCount());
        // One direction is enough to pass here, so that a link with lines one way only gets its
        // own message below.
        if (from == to || (!graph.direction(from, to) && !graph.direction(to, from)))
            throw RapidEquilibriumError("the file holds no link " + std::string(item));
        // The pair is stored lower state first, so "2:1" after "1:2" counts as a repeat.
        if (!named.emplace(std::min(from, to), std::max(from, to)).second)
            throw RapidEquilibriumError(
                "the link " + linkText(std::min(from, to), std::max(from, to)) + " is named twice");
        // When the direction from a to b is missing, the link's lines run from b to a, which is
        // why the message names b first. All parallel lines of a direction become fast together.
        for (const auto& [a, b] : {std::pair{from, to}, std::pair{to, from}}) {
            const GraphDirection* direction = graph.direction(a, b);
            if (!direction)
                throw RapidEquilibriumError(
                    "the link " + std::string(item) + " has lines only from " + std::to_string(b) +
                    " to " + std::to_string(a) + ": a step one way has no equilibrium");
            for (const std::size_t line : direction->transitions)
                fastLine[line] = 1;
        }
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fastLine;
}

// Groups the fast lines by direction, joins states with a union-find that also sorts the links
// into tree and cycle links, numbers the segments, then walks each tree once from every state to
// collect its weight. `fastLine` must have one entry per line of `transitions`.
EquilibriumSegments findEquilibriumSegments(const TransitionList& transitions,
                                            std::int32_t stateCount, std::vector<char> fastLine) {
    EquilibriumSegments segments;
    segments.stateCount = stateCount;
    segments.fastLine = std::move(fastLine);
    auto inside = [&](std::int32_t state) { return state >= 1 && state <= stateCount; };
    // The fast lines of each direction, by (from, to).
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::size_t>> fastOf;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        // Lines from a state to itself or touching a state outside 1 to stateCount count as
        // neither fast nor slow.
        if (!inside(t.fromState) || !inside(t.toState) || t.fromState == t.toState)
            continue;
        if (segments.fastLine[i])
            fastOf[{t.fromState, t.toState}].push_back(i);
        else
            ++segments.slowLines;
    }
    // The map is ordered by (from, to), so fastLinks comes out ascending. Each link appears once
    // per direction; both are tested for a partner, and only the one with the lower state first is
    // stored.
    for (const auto& [pair, lines] : fastOf) {
        if (!fastOf.contains({pair.second, pair.first}))
            throw RapidEquilibriumError("the fast link " + linkText(pair.first, pair.second) +
                                        " has fast lines only from " + std::to_string(pair.first) +
                                        " to " + std::to_string(pair.second) +
                                        ": a step one way has no equilibrium");
        if (pair.first < pair.second)
            segments.fastLinks.push_back({pair.first, pair.second});
    }

    const auto states = std::size_t(std::max(stateCount, 0));
    std::vector<std::uint32_t> parent(states);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<std::vector<std::int32_t>> neighbours(states);
    for (const FastLink& link : segments.fastLinks) {
        const std::uint32_t a = findRoot(parent, std::uint32_t(link.lower - 1));
        const std::uint32_t b = findRoot(parent, std::uint32_t(link.upper - 1));
        // The two states are already joined by earlier links, so this one closes a cycle. With
        // fast links 1:2, 1:3 and 2:3, the first two make the tree and 2:3 goes to cycleLinks.
        if (a == b) {
            segments.cycleLinks.push_back(link);
            continue;
        }
        // Hanging the higher root under the lower keeps each root the lowest state of its segment,
        // which the numbering below depends on.
        parent[std::max(a, b)] = std::min(a, b);
        segments.treeLinks.push_back(link);
        neighbours[std::size_t(link.lower - 1)].push_back(link.upper);
        neighbours[std::size_t(link.upper - 1)].push_back(link.lower);
    }
    // Roots are each segment's lowest state, so numbering them in state order numbers the
    // segments by their lowest state.
    std::vector<std::uint32_t> segmentOfRoot(states, 0);
    segments.segmentOfState.assign(states, 0);
    for (std::size_t s = 0; s < states; ++s) {
        const std::uint32_t root = findRoot(parent, std::uint32_t(s));
        // A root is met before the other states of its segment, so segmentOfRoot is set before
        // they read it. Four states with the one fast link 2:4 give the segments {1}, {2, 4} and
        // {3}, and segmentOfState 0, 1, 2, 1.
        if (root == s) {
            segmentOfRoot[s] = std::uint32_t(segments.statesOfSegment.size());
            segments.statesOfSegment.emplace_back();
        }
        segments.segmentOfState[s] = segmentOfRoot[root];
        segments.statesOfSegment[segmentOfRoot[root]].push_back(std::int32_t(s + 1));
    }

    // Each state's weight: the tree's links read toward it, found by a walk out from it.
    segments.weightLines.assign(states, {});
    std::vector<std::int32_t> stack;
    // Shared by all the walks without a reset: a state's entry is written before the state is
    // pushed, so no walk reads a value left by an earlier one.
    std::vector<std::int32_t> cameFrom(states, 0);
    for (std::size_t s = 0; s < states; ++s) {
        const auto target = std::int32_t(s + 1);
        stack.assign(1, target);
        // No state is numbered -1, so the walk's start skips none of its neighbours.
        cameFrom[s] = -1;
        while (!stack.empty()) {
            const std::int32_t u = stack.back();
            stack.pop_back();
            for (const std::int32_t v : neighbours[std::size_t(u - 1)]) {
                // The links form a tree, so the state it came from is the only visited neighbour a
                // state can have, and no set of visited states is needed.
                if (v == cameFrom[std::size_t(u - 1)])
                    continue;
                cameFrom[std::size_t(v - 1)] = u;
                segments.weightLines[s].push_back(fastOf.at({v, u}));
                stack.push_back(v);
            }
        }
    }
    return segments;
}

std::string fastLinksText(const std::vector<FastLink>& links) {
    std::string text;
    for (const FastLink& link : links)
        text += (text.empty() ? "" : ", ") + linkText(link.lower, link.upper);
    return text;
}

// `state` must lie in 1 to stateCount, as it is used as an index unchecked.
std::string weightText(const EquilibriumSegments& segments, const TransitionList& transitions,
                       std::int32_t state) {
    const std::string unit = std::string(unitConstant) + "*";
    std::string product;
    for (const std::vector<std::size_t>& lines : segments.weightLines[std::size_t(state - 1)]) {
        std::string factor;
        for (const std::size_t line : lines) {
            std::string name = transitions[line].rateName;
            // Without a NUL byte, find gives npos and the whole name is kept.
            name = name.substr(0, name.find('\0'));
            if (name.starts_with(unit))
                name = name.substr(unit.size());
            factor += (factor.empty() ? "" : "+") + name;
        }
        // Parallel lines add, so their sum needs parentheses inside the product: the sets {k2} and
        // {k4, k5} give "k2*(k4+k5)".
        product += (product.empty() ? "" : "*") + (lines.size() > 1 ? "(" + factor + ")" : factor);
    }
    // A state that no tree link touches has no factors, and its weight is the empty product.
    return product.empty() ? std::string("1") : product;
}

std::string equilibriumFractionsText(const EquilibriumSegments& segments,
                                     const TransitionList& transitions,
                                     const std::vector<std::string>& stateNames) {
    std::string text;
    for (std::size_t s = 0; s < segments.weightLines.size(); ++s) {
        text += "  state " + std::to_string(s + 1);
        // A `stateNames` shorter than the list of states leaves the remaining lines without a
        // name.
        if (s < stateNames.size())
            text += " = " + stateNames[s];
        text += ": " + weightText(segments, transitions, std::int32_t(s + 1)) + " / W\n";
    }
    return text;
}

} // namespace lorimel
