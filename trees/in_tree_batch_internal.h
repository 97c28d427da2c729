#pragma once

// The batch of the in-tree search: a branch that lacks at most mostBatchedLinks links lists
// the ways out of its trees of taken links (listWays, listRoots), adds one way for each tree
// in every way that leads on to the target (addWays), and emits those trees in order, sorting
// them where a link is two ways (emitLastLinks). Included where InTreeSearch::run() is called
// without a split, as only that search takes the batch; internal to the trees target. Every
// definition here is declared inline: GCC inlines the recursion of addWays into itself only in
// a function declared inline, and the batch is the hot path.

#include "in_tree_search_internal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace lorimel::in_tree_search {

// Appends to subtree_.states the states of the tree of taken links below `top` in the witness that
// the tree can be read toward, from top down: those whose witness path up to top goes
// through taken links that also go the other way. Sets their batch_.pathToTop: the links of that
// path, which turn where the tree is read toward the state.
inline void InTreeSearch::listRoots(std::size_t top) {
    const std::size_t begin = subtree_.states.size();
    subtree_.states.push_back(top);
    batch_.pathToTop[top] = 0;
    for (std::size_t m = begin; m < subtree_.states.size(); ++m) {
        const std::size_t parent = subtree_.states[m];
        for (std::size_t child = witness_.firstChild[parent]; child != none;
             child = witness_.nextSibling[child]) {
            const std::size_t link = witness_.wayOut[child];
            if (position_[link] == none || links_[link].leaving(parent) == nullptr)
                continue; // the top of another tree, or a link that cannot be turned
            batch_.pathToTop[child] = batch_.pathToTop[parent] | std::uint64_t{orient_}
                                                                     << (position_[link] & 63);
            subtree_.states.push_back(child);
        }
    }
}

// Adds to the taken links, from way `way` of batch_.arcs on, one way out for each tree of
// taken links that has none chosen yet, and hands each tree so made to found(orientation,
// links), in the order of its ways: they come by link, and each is first added, then passed
// over. `links` has the linkBit of each added link. A way into a tree already chosen
// for must not lead back through the chosen ways; a tree whose last way is passed over
// leaves no tree.
template <typename Found>
inline void InTreeSearch::addWays(std::size_t way, std::size_t lacking, std::uint64_t orientation,
                                  std::uint64_t links, Found& found) {
    if (lacking == 0) {
        found(orientation, links);
        return;
    }
    for (; way < batch_.arcs.size(); ++way) {
        const BatchArc& arc = batch_.arcs[way];
        if (batch_.chosen[arc.tree] != none)
            continue;
        std::size_t at = arc.into;
        while (at != 0 && batch_.chosen[at - 1] != none)
            at = batch_.arcs[batch_.chosen[at - 1]].into;
        if (at != arc.tree + 1) {
            const std::size_t place = taken_.size() - lacking;
            batch_.chosen[arc.tree] = way;
            taken_[place] = arc.link;
            treeLinks_[place] = static_cast<std::int32_t>(links_[arc.link].graphLink + 1);
            // The orientation is kept for trees of at most 64 links only.
            const std::uint64_t leaves = orient_ ? std::uint64_t{arc.lowerLeaves} << place : 0;
            addWays(way + 1, lacking - 1, orientation ^ arc.turned ^ leaves, links | arc.linkBit,
                    found);
            batch_.chosen[arc.tree] = none;
        }
        if (way == batch_.lastArc[arc.tree])
            return;
    }
}

// Emits the trees of a branch that lacks `lacking` links (at most mostBatchedLinks), from
// link `next` on, in order, and says so; false, having emitted none, where there are too
// many ways to weigh. The taken links form the target's tree and `lacking` others, each of
// which the witness joins to the rest by a link not taken that its top leaves by. A tree of
// the branch reads each of those others toward one of its states that it can be read
// toward, its root, and leaves the root by an open link into another tree, so that every
// tree leads on to the target's. Each such choice of ways is one tree of the branch. Most of
// the search's nodes lie on these last levels: here they take no node and no repair.
template <typename Emit>
inline bool InTreeSearch::emitLastLinks(std::size_t next, std::size_t lacking, Emit& emit) {
    const Ways ways = listWays(next, lacking);
    if (ways != Ways::Listed)
        return ways == Ways::None; // a tree of taken links without a way on: no tree
    // Each tree is the taken links and the added ones, which take the places after them:
    // the witness stays as it is, and the orientation turns the links of the path from each
    // new root up to its top.
    const std::uint64_t witnessOrientation = orientation_;
    auto emitTree = [&](std::uint64_t orientation, std::uint64_t) {
        if (orient_)
            orientation_ = orientation;
        emit(*this);
    };
    const std::size_t last = taken_.size();
    taken_.resize(last + lacking);
    if (batch_.links.size() == batch_.arcs.size()) {
        addWays(0, lacking, witnessOrientation, 0, emitTree);
    } else {
        // A link between two trees that each can leave by it is two ways, and the trees
        // that hold it one way and those that hold it the other do not come in the order of
        // their links one after the other: they are gathered and sorted.
        batch_.trees.clear();
        auto gatherTree = [&](std::uint64_t orientation, std::uint64_t links) {
            batch_.trees.push_back({links, orientation});
        };
        addWays(0, lacking, witnessOrientation, 0, gatherTree);
        // The lowest link that two trees' links differ in is the highest bit of the two.
        std::sort(batch_.trees.begin(), batch_.trees.end(),
                  [](const BatchTree& a, const BatchTree& b) { return a.links > b.links; });
        // Each tree's links, from the first that differs from the tree before.
        std::uint64_t before = 0;
        for (const BatchTree& tree : batch_.trees) {
            const int same = std::countl_zero(tree.links ^ before);
            const std::uint64_t kept =
                same == 0 ? 0 : tree.links & (~std::uint64_t{0} << (64 - same));
            std::size_t place = last + static_cast<std::size_t>(std::popcount(kept));
            for (std::uint64_t rest = tree.links & ~kept; rest != 0; ++place) {
                const auto rank = static_cast<std::size_t>(std::countl_zero(rest));
                rest &= ~(std::uint64_t{1} << (63 - rank));
                taken_[place] = batch_.links[rank];
                treeLinks_[place] =
                    static_cast<std::int32_t>(links_[batch_.links[rank]].graphLink + 1);
            }
            emitTree(tree.orientation, tree.links);
            before = tree.links;
        }
    }
    taken_.resize(last);
    orientation_ = witnessOrientation;
    return true;
}

// Lists in batch_.arcs, by link, the ways out of each of the `lacking` trees of taken links
// but the target's: an open link from `next` on, out of a state the tree can be read
// toward, into another tree. Then ranks their links in batch_.links and marks each tree's
// last way. None where a tree has no way; TooMany where there are more than
// mostBatchChoices choices of one way for each tree, or where a link is two ways and there
// are more than 64 links.
inline InTreeSearch::Ways InTreeSearch::listWays(std::size_t next, std::size_t lacking) {
    // The tops, and each tree by its set in joined_.
    std::array<std::size_t, mostBatchedLinks> tops{};
    if (lacking == 1) {
        tops[0] = leaversByUntaken_;
    } else {
        std::size_t found = 0;
        for (std::size_t state = 0; state < stateCount_ && found < lacking; ++state) {
            const std::size_t way = witness_.wayOut[state];
            if (way != none && position_[way] == none)
                tops[found++] = state;
        }
    }
    std::array<std::size_t, mostBatchedLinks> sets{};
    for (std::size_t c = 0; c < lacking; ++c)
        sets[c] = joined_.find(tops[c]);
    batch_.arcs.clear();
    std::size_t choices = 1;
    for (std::size_t c = 0; c < lacking; ++c) {
        const std::size_t first = batch_.arcs.size();
        subtree_.states.clear();
        listRoots(tops[c]);
        for (const std::size_t state : subtree_.states) {
            for (const auto& [to, link] : arcsOutOf_[state]) {
                if (link < next)
                    continue;
                const std::size_t set = joined_.find(to);
                if (set == sets[c])
                    continue;
                std::size_t into = 0; // the target's tree
                for (std::size_t d = 0; d < lacking; ++d)
                    into = sets[d] == set ? d + 1 : into;
                batch_.arcs.push_back(
                    {link, c, into, batch_.pathToTop[state], links_[link].lower == state, 0});
            }
        }
        choices *= batch_.arcs.size() - first;
        if (choices == 0)
            return Ways::None;
        if (lacking > 1 && choices > mostBatchChoices)
            return Ways::TooMany;
    }
    std::sort(batch_.arcs.begin(), batch_.arcs.end(),
              [](const BatchArc& a, const BatchArc& b) { return a.link < b.link; });
    batch_.links.clear();
    for (std::size_t way = 0; way < batch_.arcs.size(); ++way) {
        BatchArc& arc = batch_.arcs[way];
        if (batch_.links.empty() || batch_.links.back() != arc.link)
            batch_.links.push_back(arc.link);
        const std::size_t rank = batch_.links.size() - 1;
        arc.linkBit = rank < 64 ? std::uint64_t{1} << (63 - rank) : 0;
        batch_.lastArc[arc.tree] = way;
    }
    if (batch_.links.size() != batch_.arcs.size() && batch_.links.size() > 64)
        return Ways::TooMany;
    std::fill_n(batch_.chosen.begin(), lacking, none);
    return Ways::Listed;
}

} // namespace lorimel::in_tree_search
