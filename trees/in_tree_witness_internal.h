#pragma once

// The witness of the in-tree search: one in-tree of the branch the search is at, as the way out
// of each state and the tree read down from the target. storeWitness() sets it from the full
// check; setWayOut() changes it and logs the change, which undoWitness() takes back; and
// witnessWith() and witnessWithout() repair it after a link is taken or left out, so that most
// nodes need no full check. Included wherever InTreeSearch::run() is called; internal to the
// trees target.

#include "in_tree_search_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lorimel::in_tree_search {

// Sets the witness to the in-tree that the last successful completable() found: the taken
// links and the link by which each of their trees leaves toward the target, read from a walk
// of those links from the target.
inline void InTreeSearch::storeWitness() {
    std::fill(store_.head.begin(), store_.head.end(), none);
    std::size_t slot = 0;
    auto addSlots = [&](std::size_t k) {
        for (const std::size_t state : {links_[k].lower, links_[k].upper}) {
            store_.slotLink[slot] = k;
            store_.slotNext[slot] = store_.head[state];
            store_.head[state] = slot++;
        }
    };
    for (const std::size_t k : taken_)
        addSlots(k);
    for (std::size_t id = 1; id + 1 < componentStart_.size(); ++id)
        addSlots(exitLink_[id]);
    std::size_t* wayOut = store_.foundWayOut.data();
    wayOut[target_] = none;
    store_.walk.assign(1, target_);
    for (std::size_t w = 0; w < store_.walk.size(); ++w) {
        const std::size_t state = store_.walk[w];
        for (std::size_t at = store_.head[state]; at != none; at = store_.slotNext[at]) {
            const std::size_t k = store_.slotLink[at];
            if (k == wayOut[state])
                continue;
            const std::size_t child = links_[k].other(state);
            wayOut[child] = k;
            store_.walk.push_back(child);
        }
    }
    for (std::size_t state = 0; state < stateCount_; ++state) {
        if (witness_.wayOut[state] != wayOut[state])
            setWayOut(state, wayOut[state]);
    }
}

// Changes the witness: `state` leaves it by `link`. Logged, for undoWitness.
inline void InTreeSearch::setWayOut(std::size_t state, std::size_t link) {
    log_.push_back({state, witness_.wayOut[state]});
    leaveBy(state, link);
}
// Takes back the changes of the witness logged since the log held `mark` entries.
inline void InTreeSearch::undoWitness(std::size_t mark) {
    while (log_.size() > mark) {
        leaveBy(log_.back().state, log_.back().wayOut);
        log_.pop_back();
    }
}
// Sets the way out of `state` (none: no way out), moves it among the children of the state
// that way leads to, and keeps the orientation of the taken links it leaves by before and
// after.
inline void InTreeSearch::leaveBy(std::size_t state, std::size_t link) {
    const std::size_t before = witness_.wayOut[state];
    if (before != none) {
        const std::size_t earlier = witness_.previousSibling[state];
        const std::size_t later = witness_.nextSibling[state];
        (earlier != none ? witness_.nextSibling[earlier]
                         : witness_.firstChild[witness_.up[state]]) = later;
        if (later != none)
            witness_.previousSibling[later] = earlier;
        if (position_[before] == none)
            leaversByUntaken_ ^= state;
        else if (orient_ && links_[before].lower == state)
            orientation_ &= ~(std::uint64_t{1} << position_[before]);
    }
    witness_.wayOut[state] = link;
    if (link == none) {
        witness_.up[state] = none;
        return;
    }
    if (position_[link] == none)
        leaversByUntaken_ ^= state;
    else if (orient_ && links_[link].lower == state)
        orientation_ |= std::uint64_t{1} << position_[link];
    const std::size_t parent = links_[link].other(state);
    witness_.up[state] = parent;
    witness_.previousSibling[state] = none;
    witness_.nextSibling[state] = witness_.firstChild[parent];
    if (witness_.firstChild[parent] != none)
        witness_.previousSibling[witness_.firstChild[parent]] = state;
    witness_.firstChild[parent] = state;
}

// Whether the path from `from` to the target in the witness passes `state`.
inline bool InTreeSearch::leadsThrough(std::size_t from, std::size_t state) const {
    for (std::size_t at = from; at != target_; at = witness_.up[at]) {
        if (at == state)
            return true;
    }
    return false;
}

// The state that leaves the witness by `link`, one of its links.
inline std::size_t InTreeSearch::leaver(std::size_t link) const {
    const SearchLink& ends = links_[link];
    return witness_.wayOut[ends.lower] == link ? ends.lower : ends.upper;
}

// A tree of the branch that also holds the taken `link`, which the witness lacks: one end
// leaves by it, and the tree of taken links that holds that end is read toward it, in place
// of leaving by its top's way out, which is not taken. That needs the witness's path from the
// end up to that top to read backward, the top not to be the target, and the other end not
// to lie below the top. Makes it the witness and says so; false when no end gives one so
// (the full check decides then).
inline bool InTreeSearch::witnessWith(std::size_t link) {
    const SearchLink& ends = links_[link];
    for (const std::size_t from : {ends.lower, ends.upper}) {
        if (ends.leaving(from) == nullptr) // also where `from` is the target
            continue;
        std::size_t top = from;
        while (top != target_ && choice_[witness_.wayOut[top]] == Choice::Taken &&
               links_[witness_.wayOut[top]].leaving(witness_.up[top]) != nullptr)
            top = witness_.up[top];
        if (top == target_ || choice_[witness_.wayOut[top]] == Choice::Taken ||
            leadsThrough(ends.other(from), top))
            continue;
        reroot(link, from, top);
        return true;
    }
    return false;
}

// A tree of the branch without `link`, just left out, which the witness holds. Leaving the
// link cuts the witness in two: the subtree of the state that left by it, and the rest, which
// still leads to the target. Every tree of the branch leaves the subtree by an open link,
// since the witness holds every taken link and no other crosses the cut; without one there
// is none (Impossible). Else a state of the subtree that such a link leaves becomes its root
// when the witness's path from it up to the cut can be read the other way (Found, made the
// witness); the full check decides the rest (Unknown).
inline InTreeSearch::Repair InTreeSearch::witnessWithout(std::size_t link) {
    const std::size_t top = leaver(link);
    // The quick cases first: the state itself leaves by another link, out of its subtree;
    // or it has no way out left at all (a taken link may still be read out of it).
    bool wayOut = false;
    for (const auto& [to, other] : arcsOutOf_[top]) {
        wayOut = wayOut || choice_[other] != Choice::LeftOut;
        if (choice_[other] != Choice::Open || leadsThrough(to, top))
            continue;
        setWayOut(top, other);
        return Repair::Found;
    }
    if (!wayOut)
        return Repair::Impossible;
    markSubtree(top);
    bool exits = false;
    for (const std::size_t state : subtree_.states) {
        for (const auto& [to, other] : arcsOutOf_[state]) {
            if (choice_[other] != Choice::Open || subtree_.inSubtree[to] == subtree_.stamp)
                continue;
            exits = true;
            if (subtree_.rootable[state] != 0) {
                reroot(other, state, top);
                return Repair::Found;
            }
        }
    }
    return exits ? Repair::Unknown : Repair::Impossible;
}

// Lists in subtree_.states the states whose path to the target in the witness passes `top`,
// from top down, and marks them in subtree_.inSubtree with a new stamp; and marks in
// subtree_.rootable those that the subtree can be read toward, as every link of the witness's
// path from them up to top also goes the other way.
inline void InTreeSearch::markSubtree(std::size_t top) {
    if (++subtree_.stamp == 0) {
        std::fill(subtree_.inSubtree.begin(), subtree_.inSubtree.end(), 0);
        subtree_.stamp = 1;
    }
    subtree_.states.assign(1, top);
    subtree_.inSubtree[top] = subtree_.stamp;
    subtree_.rootable[top] = 1;
    for (std::size_t m = 0; m < subtree_.states.size(); ++m) {
        const std::size_t parent = subtree_.states[m];
        for (std::size_t child = witness_.firstChild[parent]; child != none;
             child = witness_.nextSibling[child]) {
            subtree_.inSubtree[child] = subtree_.stamp;
            subtree_.rootable[child] = subtree_.rootable[parent] != 0 &&
                                       links_[witness_.wayOut[child]].leaving(parent) != nullptr;
            subtree_.states.push_back(child);
        }
    }
}

// Changes the witness so that `root`, in the subtree of `top`, leaves by `added` and the
// path from root up to top (whose own way out is left out) leads down to root.
inline void InTreeSearch::reroot(std::size_t added, std::size_t root, std::size_t top) {
    std::size_t carried = added;
    for (std::size_t at = root;;) {
        const std::size_t old = witness_.wayOut[at];
        setWayOut(at, carried);
        if (at == top)
            break;
        carried = old; // the parent now leaves by this link, toward `at`
        at = links_[old].other(at);
    }
}

} // namespace lorimel::in_tree_search
