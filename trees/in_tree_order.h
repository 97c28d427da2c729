#pragma once

#include "model/mechanism_graph.h"
#include "patterns/pattern.h"
#include "term.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lorimel {

// The order of the factors of an in-tree of at most 64 links as the directed route writes them,
// found in one walk over the tree on bit masks of its links' positions (ascending link order).
//
// The order attaches the target's children first, in link order; then, again and again, of
// the attached states that a link leads down from (its direction from the parent exists), the
// one whose lowest such link comes first, and attaches that state's children in link order:
// the order in which TreeDirector chooses the directions of a tree. A state without a link
// down is never reached so: the order stops there, and the fallback order takes the rest one
// at a time, each the lowest link into the target or an attached state. Where the first order
// stops early (one-way links) this takes one walk where TreeDirector and the fallback take
// two; where every link goes both ways TreeDirector alone, on its bit masks, is quicker.
// Scratch for one thread.
class InTreeOrder {
public:
    static constexpr std::size_t mostLinks = 64;

    // `directions` by the link numbers the trees hold (index 0 unused), as TreeDirector takes
    // them; it must outlive the order.
    InTreeOrder(const LinkDirections& directions, std::int32_t stateCount);

    // The factors of an in-tree into `target` of at most mostLinks links, in the order
    // TreeDirector chooses them and then in the fallback order.
    const Term& inTreeFactors(const PatternView& tree, std::int32_t target);
    // The same for a tree whose orientation is known (visitInTrees' orientation: bit i set where
    // the lower state of link i leaves by it), without the walk.
    const Term& inTreeFactors(const PatternView& tree, std::int32_t target,
                              std::uint64_t orientation);

private:
    using Word = std::uint64_t;
    // Each link's states, lower first.
    struct LinkEnds {
        std::int32_t lower = 0;
        std::int32_t upper = 0;
    };
    // A link read toward the target, one of the two ways: the state that leaves by it, the one
    // it leads to, the factor of that direction, and whether the direction back exists.
    struct OrientedLink {
        std::int32_t child = 0;
        std::int32_t parent = 0;
        std::string_view factor;
        bool down = false;
    };
    // The record of link `link` read with its lower state leaving (or not).
    const OrientedLink& oriented(std::int32_t link, bool lowerLeaves) const {
        return oriented_[2 * static_cast<std::size_t>(link) + (lowerLeaves ? 1 : 0)];
    }
    // Lays the tree out from the target.
    void walk(const PatternView& tree, std::int32_t target);
    // Attaches the states in the first order, then in the fallback order, for a tree of
    // `size` links.
    void attach(std::int32_t target, std::size_t size);
    void clear();

    std::vector<LinkEnds> ends_;
    std::vector<OrientedLink> oriented_; // by 2 * link + 1 where the lower state leaves
    // By state: the tree's links at it, those to its children, the one to its parent (a bit).
    std::vector<Word> linksAt_;
    std::vector<Word> childMask_;
    std::vector<Word> upLink_;
    // By position in the tree: the link, and the link read toward the target.
    std::array<const LinkEnds*, mostLinks> treeLinks_{};
    std::array<const OrientedLink*, mostLinks> up_{};
    Word down_ = 0;                  // the tree's links whose direction from the parent exists
    std::vector<std::int32_t> walk_; // the states, from the target down
    std::size_t size_ = 0;
    Term factors_;
};

} // namespace lorimel
