#pragma once

// The include-or-exclude search for the in-trees into one target: the class with its state,
// the depth-first search itself (run) and its check that a branch holds a tree (completable).
// The witness tree and its undo log are kept by in_tree_witness_internal.h, which every caller
// of run() includes too; the batch of the last links is in in_tree_batch_internal.h, which a
// search without a split needs as well. Shared by the search's entry points
// (in_tree_enumerator.cpp), its parts (in_tree_parts.cpp) and the count of a branch's trees
// (in_tree_branch_count.cpp). Internal to the trees target: in_tree_enumerator.h is the public
// entry. Every member is defined inline in a header, so that run() can inline it, but
// branchLaplacian(), which is off the hot path and defined in in_tree_branch_count.cpp.

#include "in_tree_enumerator.h"

#include "support/union_find.h"
#include "tree_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace lorimel::in_tree_search {

inline constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// A link as a tree into one target may use it: its states (counted from 0) and the directions
// that do not leave the target.
struct SearchLink {
    std::size_t graphLink = 0;
    std::size_t lower = 0;
    std::size_t upper = 0;
    const GraphDirection* up = nullptr;   // lower -> upper
    const GraphDirection* down = nullptr; // upper -> lower

    std::size_t other(std::size_t state) const { return state == lower ? upper : lower; }
    const GraphDirection* leaving(std::size_t state) const { return state == lower ? up : down; }
};

// The split of a search that is not split: it never takes a branch whole.
struct NoSplit {
    template <typename Search> bool operator()(Search&) const { return false; }
};

// The include-or-exclude search. Links are decided in ascending order, each first taken into
// the tree and then left out; a branch is entered only when some in-tree holds every link taken
// and none left out, so every branch ends in a tree and trees come in lexicographic order.
class InTreeSearch {
    // A branch that lacks at most this many links gives all its trees at once, when it has at
    // most mostBatchChoices ways of adding them to weigh (one link lacking: always).
    static constexpr std::size_t mostBatchedLinks = 16;
    static constexpr std::size_t mostBatchChoices = 4096;

public:
    InTreeSearch(const MechanismGraph& graph, std::int32_t target)
        : stateCount_(static_cast<std::size_t>(graph.stateCount())),
          target_(static_cast<std::size_t>(target - 1)) {
        arcsInto_.resize(stateCount_);
        arcsOutOf_.resize(stateCount_);
        for (std::size_t k = 0; k < graph.links().size(); ++k) {
            const GraphLink& link = graph.links()[k];
            SearchLink usable{k, static_cast<std::size_t>(link.lowerState - 1),
                              static_cast<std::size_t>(link.upperState - 1), nullptr, nullptr};
            for (const GraphDirection& direction : link.directions) {
                const auto from = static_cast<std::size_t>(direction.step.from - 1);
                if (from == target_)
                    continue; // the target leaves by no link
                (from == usable.lower ? usable.up : usable.down) = &direction;
            }
            if (usable.up == nullptr && usable.down == nullptr)
                continue;
            const std::size_t index = links_.size();
            if (usable.up != nullptr) {
                arcsInto_[usable.upper].push_back({usable.lower, index});
                arcsOutOf_[usable.lower].push_back({usable.upper, index});
            }
            if (usable.down != nullptr) {
                arcsInto_[usable.lower].push_back({usable.upper, index});
                arcsOutOf_[usable.upper].push_back({usable.lower, index});
            }
            links_.push_back(usable);
            oneWayFrom_.push_back(oneWayFrom(usable));
        }
        // A state with one way out takes it in every tree: leaving that link out leads nowhere.
        std::vector<std::size_t> waysOut(stateCount_, 0);
        for (const SearchLink& link : links_) {
            waysOut[link.lower] += link.up != nullptr ? 1 : 0;
            waysOut[link.upper] += link.down != nullptr ? 1 : 0;
        }
        forced_.resize(links_.size());
        for (std::size_t k = 0; k < links_.size(); ++k) {
            const SearchLink& link = links_[k];
            forced_[k] = (link.up != nullptr && waysOut[link.lower] == 1) ||
                         (link.down != nullptr && waysOut[link.upper] == 1);
        }
        choice_.assign(links_.size(), Choice::Open);
        position_.assign(links_.size(), none);
        treeLinks_.resize(stateCount_);
        orient_ = stateCount_ <= 65;
        oneWayOut_.assign(stateCount_, 0);
        joined_ = UnionFind(stateCount_);
        linksAt_.resize(stateCount_);
        component_.resize(stateCount_);
        parentLink_.resize(stateCount_);
        bad_.resize(stateCount_);
        validRoot_.resize(stateCount_);
        treeSize_ = stateCount_ - 1;
        witness_.wayOut.assign(stateCount_, none);
        witness_.up.assign(stateCount_, none);
        witness_.firstChild.assign(stateCount_, none);
        witness_.nextSibling.assign(stateCount_, none);
        witness_.previousSibling.assign(stateCount_, none);
        subtree_.rootable.assign(stateCount_, 0);
        batch_.pathToTop.assign(stateCount_, 0);
        store_.foundWayOut.resize(stateCount_);
        store_.head.resize(stateCount_);
        store_.slotNext.resize(2 * treeSize_);
        store_.slotLink.resize(2 * treeSize_);
        subtree_.inSubtree.assign(stateCount_, 0);
    }

    // Every node of the search holds a witness: one in-tree of its branch, as the link by which
    // each state leaves it. A witness that holds the next link shows that taking it leaves a
    // tree, and one that lacks it shows that leaving it out does, so each node needs at most one
    // check. Most checks are settled by changing a few ways out of the witness (witnessWith,
    // witnessWithout); only the rest take the full check. There is one witness, changed in
    // place: every change is logged, and a node undoes its children's changes and its own
    // before it tries its other branch and when it ends, so that each node sees its own witness.
    // Calls emit(*this) for every tree, in order; treeLinks() and orientation(), or tree(), then
    // tell which.
    //
    // Before it goes into a branch the search calls split(*this), which may take the branch
    // whole (choices() tells which) and return true; the search then passes over its trees.
    template <typename Emit, typename Split = NoSplit> void run(Emit&& emit, Split&& split = {}) {
        if (!completable())
            return;
        const std::size_t treeSize = treeSize_;
        log_.clear();
        storeWitness();
        log_.clear(); // the first witness is never undone
        std::vector<Frame> stack{{first_, 0, Stage::Take, false, false}};
        auto enter = [&](std::size_t next) {
            stack.push_back({next, log_.size(), Stage::Take, false, false});
        };
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const std::size_t next = frame.next;
            if (frame.stage == Stage::Take) {
                decided_ = next;
                if (split(*this)) {
                    stack.pop_back();
                    continue;
                }
                if (taken_.size() == treeSize) {
                    emit(*this); // the witness is the tree itself: it holds every taken link
                    stack.pop_back();
                    continue;
                }
                // A split asks at every node, so only a search that is not split takes the
                // trees that lack a few links together.
                if constexpr (std::is_same_v<std::remove_cvref_t<Split>, NoSplit>) {
                    const std::size_t lacking = treeSize - taken_.size();
                    if (lacking <= mostBatchedLinks && emitLastLinks(next, lacking, emit)) {
                        stack.pop_back();
                        continue;
                    }
                }
                if (next == links_.size()) { // not in a branch that holds a tree
                    stack.pop_back();
                    continue;
                }
                frame.stage = Stage::LeaveOut;
                const SearchLink& link = links_[next];
                // A link is in the witness exactly when one of its states leaves by it there.
                frame.inWitness =
                    witness_.wayOut[link.lower] == next || witness_.wayOut[link.upper] == next;
                // A link between two states that taken links already join closes a loop; a
                // one-way link out of a state that a taken one-way link leaves already gives
                // it two ways out.
                frame.withLink = !leavesTwice(next) && joined_.join(link.lower, link.upper);
                if (frame.withLink) {
                    take(next);
                    if (frame.inWitness) {
                        enter(next + 1);
                        continue;
                    }
                    frame.withLink = witnessWith(next);
                    if (!frame.withLink && completable()) {
                        storeWitness();
                        frame.withLink = true;
                    }
                    if (frame.withLink) {
                        enter(next + 1);
                        continue;
                    }
                    undoTake();
                }
            } else if (frame.stage == Stage::LeaveOut) {
                if (frame.withLink)
                    undoTake();
                undoWitness(frame.mark);
                choice_[next] = Choice::LeftOut;
                frame.stage = Stage::Close;
                if (forced_[next])
                    continue; // no tree leaves it out
                if (!frame.inWitness) {
                    enter(next + 1);
                    continue;
                }
                const Repair repair = witnessWithout(next);
                if (repair == Repair::Found) {
                    enter(next + 1);
                } else if (repair == Repair::Unknown && completable()) {
                    storeWitness();
                    enter(next + 1);
                }
            } else {
                choice_[next] = Choice::Open;
                undoWitness(frame.mark);
                stack.pop_back();
            }
        }
    }

    // The number of links that a tree into the target may hold.
    std::size_t linkCount() const { return links_.size(); }
    // The number of links the branch the search is at has decided, and whether it took the
    // last of them.
    std::size_t decided() const { return decided_; }
    bool tookLast() const { return decided_ > 0 && choice_[decided_ - 1] == Choice::Taken; }
    // Whether the branch the search is at is one tree: every link it needs is taken.
    bool atTree() const { return taken_.size() == treeSize_; }

    // The reduced Laplacian whose determinant counts the in-trees of the branch the search is
    // at (the matrix-tree theorem), on the graph with each tree of taken links drawn together
    // into one node. Such a tree leads toward one of its valid roots and leaves it by an open
    // link to another tree; the determinant is linear in each row, so the node's row is the sum
    // of the rows of its valid roots. None where no tree holds the branch's choices.
    std::optional<IntegerSquareMatrix> branchLaplacian();

    // The choices made for the links decided so far, 1 for taken and 0 for left out: a branch
    // of the search, which start() can take up again.
    InTreeBranch choices() const {
        InTreeBranch branch;
        for (const Choice choice : choice_) {
            if (choice == Choice::Open)
                break;
            branch.push_back(choice == Choice::Taken ? 1 : 0);
        }
        return branch;
    }

    // Makes the choices of a branch that a split search gave, so that run() lists the trees of
    // that branch alone.
    void start(const InTreeBranch& branch) {
        for (std::size_t k = 0; k < branch.size() && k < links_.size(); ++k) {
            if (branch[k] != 0 && joined_.join(links_[k].lower, links_[k].upper))
                take(k);
            else
                choice_[k] = Choice::LeftOut;
        }
        first_ = std::min(branch.size(), links_.size());
    }

private:
    enum class Choice : char { Open, Taken, LeftOut };

    // How far a node of run()'s search has come. Take: the node is new; it emits its trees
    // if it is one tree or a batch, else tries the branch that takes its link. LeaveOut: that
    // branch is done; it undoes it and tries the branch that leaves the link out. Close: both
    // are done; it undoes its changes and ends.
    enum class Stage : char { Take, LeaveOut, Close };
    // A node of run()'s search: the link it decides and how far it has come.
    struct Frame {
        std::size_t next;
        std::size_t mark; // size of log_ when the frame began: its witness
        Stage stage;
        bool withLink;
        bool inWitness;
    };

    static std::size_t lacks(const GraphDirection* direction) {
        return direction == nullptr ? 1 : 0;
    }

    // Takes `link`, which the taken links join without a loop, into the tree.
    void take(std::size_t link) {
        choice_[link] = Choice::Taken;
        const std::size_t at = taken_.size();
        position_[link] = at;
        taken_.push_back(link);
        treeLinks_[at] = static_cast<std::int32_t>(links_[link].graphLink + 1);
        const SearchLink& ends = links_[link];
        if (witness_.wayOut[ends.lower] == link) {
            leaversByUntaken_ ^= ends.lower;
            if (orient_)
                orientation_ |= std::uint64_t{1} << at;
        } else if (witness_.wayOut[ends.upper] == link) {
            leaversByUntaken_ ^= ends.upper;
        }
        countOneWay(link, true);
    }
    void undoTake() {
        joined_.undo();
        untake();
    }
    // Takes back the last link taken, but not its join.
    void untake() {
        const std::size_t link = taken_.back();
        choice_[link] = Choice::Open;
        countOneWay(link, false);
        orientation_ &= ~(std::uint64_t{1} << (position_[link] & 63));
        position_[link] = none;
        taken_.pop_back();
        const SearchLink& ends = links_[link];
        if (witness_.wayOut[ends.lower] == link)
            leaversByUntaken_ ^= ends.lower;
        else if (witness_.wayOut[ends.upper] == link)
            leaversByUntaken_ ^= ends.upper;
    }

    // The state that a link usable one way only leaves, or none.
    static std::size_t oneWayFrom(const SearchLink& link) {
        if ((link.up == nullptr) == (link.down == nullptr))
            return none;
        return link.up != nullptr ? link.lower : link.upper;
    }
    bool leavesTwice(std::size_t link) const {
        const std::size_t from = oneWayFrom_[link];
        return from != none && oneWayOut_[from] != 0;
    }
    void countOneWay(std::size_t link, bool taken) {
        const std::size_t from = oneWayFrom_[link];
        if (from != none)
            oneWayOut_[from] = taken ? 1 : 0;
    }

    // Whether an in-tree into the target holds every taken link and no link left out. The taken
    // links must form a forest. Each of its trees must be able to lead toward one of its states,
    // its root, with directions that exist (the target's own tree toward the target), and then
    // leave that root by an open link into a tree that already reaches the target.
    bool completable() {
        if (!layOutComponents())
            return false;
        const std::size_t components = componentStart_.size() - 1;
        reached_.assign(components, 0);
        exitLink_.resize(components);
        reached_[0] = 1;
        std::size_t reachedCount = 1;
        queue_.assign(1, 0);
        for (std::size_t q = 0; q < queue_.size() && reachedCount < components; ++q) {
            const std::size_t id = queue_[q];
            for (std::size_t m = componentStart_[id]; m < componentStart_[id + 1]; ++m) {
                for (const auto& [from, link] : arcsInto_[members_[m]]) {
                    const std::size_t source = component_[from];
                    if (choice_[link] != Choice::Open || reached_[source] != 0 ||
                        validRoot_[from] == 0)
                        continue;
                    reached_[source] = 1;
                    ++reachedCount;
                    queue_.push_back(source);
                    exitLink_[source] = link;
                }
            }
        }
        return reachedCount == components;
    }

    // Lays out the trees of taken links (the target's first, as id 0) with the states toward
    // which each can lead; false when the taken links close a loop or the target's tree cannot
    // lead toward the target.
    bool layOutComponents() {
        for (auto& at : linksAt_)
            at.clear();
        for (std::size_t k : taken_) {
            linksAt_[links_[k].lower].push_back(k);
            linksAt_[links_[k].upper].push_back(k);
        }
        std::fill(component_.begin(), component_.end(), none);
        members_.clear();
        componentStart_.clear();
        if (!explore(target_) || !validRoot_[target_])
            return false;
        for (std::size_t state = 0; state < stateCount_; ++state) {
            if (component_[state] == none && !explore(state))
                return false;
        }
        componentStart_.push_back(members_.size());
        return true;
    }

    // Lays out the tree of taken links that holds `base`, oriented toward `base`, and marks the
    // states toward which it can be oriented with existing directions. False on a closed loop.
    bool explore(std::size_t base) {
        const std::size_t id = componentStart_.size();
        const std::size_t begin = members_.size();
        componentStart_.push_back(begin);
        component_[base] = id;
        parentLink_[base] = none;
        members_.push_back(base);
        for (std::size_t m = begin; m < members_.size(); ++m) {
            const std::size_t state = members_[m];
            for (std::size_t k : linksAt_[state]) {
                if (k == parentLink_[state])
                    continue;
                const std::size_t child = links_[k].other(state);
                if (component_[child] != none)
                    return false;
                component_[child] = id;
                parentLink_[child] = k;
                members_.push_back(child);
            }
        }
        // Directions missing when the tree leads toward its base; moving the root across a link
        // turns that link alone.
        std::size_t missing = 0;
        for (std::size_t m = begin + 1; m < members_.size(); ++m) {
            const std::size_t child = members_[m];
            missing += lacks(links_[parentLink_[child]].leaving(child));
        }
        bad_[base] = missing;
        for (std::size_t m = begin + 1; m < members_.size(); ++m) {
            const std::size_t child = members_[m];
            const SearchLink& link = links_[parentLink_[child]];
            const std::size_t parent = link.other(child);
            bad_[child] = bad_[parent] - lacks(link.leaving(child)) + lacks(link.leaving(parent));
        }
        for (std::size_t m = begin; m < members_.size(); ++m)
            validRoot_[members_[m]] = bad_[members_[m]] == 0 ? 1 : 0;
        return true;
    }

    // The witness, defined in in_tree_witness_internal.h: stored from the full check, changed
    // through the undo log and undone from it, and repaired after a link is taken or left out.
    void storeWitness();
    void setWayOut(std::size_t state, std::size_t link);
    void undoWitness(std::size_t mark);
    void leaveBy(std::size_t state, std::size_t link);
    bool leadsThrough(std::size_t from, std::size_t state) const;
    std::size_t leaver(std::size_t link) const;
    bool witnessWith(std::size_t link);
    enum class Repair { Found, Impossible, Unknown };
    Repair witnessWithout(std::size_t link);
    void markSubtree(std::size_t top);
    void reroot(std::size_t added, std::size_t root, std::size_t top);

    // The batch, defined in in_tree_batch_internal.h: a branch that lacks at most
    // mostBatchedLinks links gives all its trees at once, with no node of the search.
    template <typename Emit> bool emitLastLinks(std::size_t next, std::size_t lacking, Emit& emit);
    enum class Ways { Listed, None, TooMany };
    Ways listWays(std::size_t next, std::size_t lacking);
    void listRoots(std::size_t top);
    template <typename Found>
    void addWays(std::size_t way, std::size_t lacking, std::uint64_t orientation,
                 std::uint64_t links, Found& found);

public:
    // The tree just found: the positions + 1 of its links in MechanismGraph::links(), ascending,
    // kept as the links are taken.
    PatternView treeLinks() const {
        return PatternView(std::span(treeLinks_.data(), taken_.size()));
    }
    // For trees of at most 64 links, the orientation of the tree just found: bit i set where the
    // lower state of its i-th link is the one that leaves by it toward the target. Kept as the
    // links are taken and the witness changes, as the witness is the tree when one is found.
    std::uint64_t orientation() const { return orientation_; }

    // The tree just found, each link read toward the target.
    const InTree& tree() {
        for (auto& at : linksAt_)
            at.clear();
        for (std::size_t k : taken_) {
            linksAt_[links_[k].lower].push_back(k);
            linksAt_[links_[k].upper].push_back(k);
        }
        members_.assign(1, target_);
        parentLink_[target_] = none;
        for (std::size_t m = 0; m < members_.size(); ++m) {
            const std::size_t state = members_[m];
            for (std::size_t k : linksAt_[state]) {
                if (k == parentLink_[state])
                    continue;
                parentLink_[links_[k].other(state)] = k;
                members_.push_back(links_[k].other(state));
            }
        }
        tree_.clear();
        for (std::size_t k : taken_) { // taken in ascending order
            const SearchLink& link = links_[k];
            const std::size_t child = parentLink_[link.lower] == k ? link.lower : link.upper;
            tree_.push_back({link.graphLink, link.leaving(child)});
        }
        return tree_;
    }

private:
    std::size_t stateCount_;
    std::size_t target_;
    std::size_t first_ = 0;   // the first link that run() decides
    std::size_t decided_ = 0; // links decided where split() is asked
    std::vector<SearchLink> links_;
    std::vector<std::size_t> oneWayFrom_; // by link: oneWayFrom()
    // For each state, the usable directions into it: (from-state, link); and out of it:
    // (to-state, link).
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> arcsInto_;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> arcsOutOf_;
    std::vector<Choice> choice_;
    std::vector<char> forced_; // links that every tree into the target holds
    // For each state, whether a taken link usable one way only leaves it.
    std::vector<char> oneWayOut_;
    std::vector<std::size_t> taken_;      // in the order taken, which is ascending
    std::vector<std::size_t> position_;   // by link: its place in taken_, or none
    std::vector<std::int32_t> treeLinks_; // by place in taken_: the link's position + 1
    bool orient_ = false;                 // whether orientation_ is kept
    std::uint64_t orientation_ = 0;       // the orientation of the taken links in the witness
    // The states that leave the witness by a link not taken, xor-ed together: in a branch that
    // lacks one link, the one such state.
    std::size_t leaversByUntaken_ = 0;
    UnionFind joined_; // the states that the taken links join

    // The trees of taken links as layOutComponents() lays them out (read by completable(),
    // branchLaplacian() and tree()): the links at each state, each state's tree and the link
    // toward its base, the directions missing toward each state, whether its tree can lead
    // toward it, the states tree by tree and where each tree starts among them; and
    // completable()'s walk of the trees from the target's, with each tree's link toward the
    // target.
    std::vector<std::vector<std::size_t>> linksAt_;
    std::vector<std::size_t> component_;
    std::vector<std::size_t> parentLink_;
    std::vector<std::size_t> bad_;
    std::vector<char> validRoot_;
    std::vector<std::size_t> members_;
    std::vector<std::size_t> componentStart_;
    std::vector<char> reached_;
    std::vector<std::size_t> exitLink_;
    std::vector<std::size_t> queue_;
    std::size_t treeSize_ = 0; // the links of a tree: one fewer than the states

    // The witness of the node the search is at, one in-tree of its branch.
    struct Witness {
        std::vector<std::size_t> wayOut; // each state's way out, the target's none
        // Read down from the target: each state's parent (the state its way out leads to) and
        // its children, as lists through their siblings.
        std::vector<std::size_t> up;
        std::vector<std::size_t> firstChild;
        std::vector<std::size_t> nextSibling;
        std::vector<std::size_t> previousSibling;
    };
    Witness witness_;
    // One change of the witness: the state and its way out before.
    struct WitnessChange {
        std::size_t state;
        std::size_t wayOut;
    };
    // The undo log: the changes of the witness, which the nodes on the stack undo.
    std::vector<WitnessChange> log_;

    // Scratch of storeWitness(): the links at each state as linked lists, a walk, and the ways
    // out it finds.
    struct StoreScratch {
        std::vector<std::size_t> head;
        std::vector<std::size_t> slotNext;
        std::vector<std::size_t> slotLink;
        std::vector<std::size_t> walk;
        std::vector<std::size_t> foundWayOut;
    };
    StoreScratch store_;

    // A subtree of the witness, cut off by witnessWithout() or listed by listRoots(): its
    // states from its top down; for witnessWithout(), those marked with the current stamp in
    // inSubtree, and whether the subtree can be read toward each.
    struct Subtree {
        std::vector<std::size_t> states;
        std::vector<std::uint32_t> inSubtree;
        std::vector<char> rootable;
        std::uint32_t stamp = 0;
    };
    Subtree subtree_;

    // Scratch of emitLastLinks(): the ways out of the trees of taken links, by link; the links
    // they use, ascending (a link's rank is its place there); the last way of each tree; the way
    // chosen for each, or none; and the trees gathered where they must be sorted.
    struct BatchArc {
        std::size_t link;
        std::size_t tree;      // the index of the tree it leaves
        std::size_t into;      // 1 + the index of the tree it leads into, or 0 for the target's
        std::uint64_t turned;  // the taken links turned where the tree is read toward its root
        bool lowerLeaves;      // whether the link's lower state is the root that leaves by it
        std::uint64_t linkBit; // bit 63 - its link's rank, for the first 64 links
    };
    struct BatchTree {
        std::uint64_t links; // bit 63 - rank of each added link
        std::uint64_t orientation;
    };
    struct BatchScratch {
        std::vector<BatchArc> arcs;
        std::vector<std::size_t> links;
        std::array<std::size_t, mostBatchedLinks> lastArc{};
        std::array<std::size_t, mostBatchedLinks> chosen{};
        std::vector<BatchTree> trees;
        // With the orientation kept: the taken links of the witness's path from each state that
        // listRoots() lists up to its top, as bits of their places in taken_.
        std::vector<std::uint64_t> pathToTop;
    };
    BatchScratch batch_;

    InTree tree_; // tree()'s answer
};

} // namespace lorimel::in_tree_search
