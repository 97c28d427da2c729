#include "in_tree_order.h"

#include <algorithm>
#include <bit>

namespace lorimel {

InTreeOrder::InTreeOrder(const LinkDirections& directions, std::int32_t stateCount)
    : linksAt_(static_cast<std::size_t>(std::max(stateCount, 0)) + 1), childMask_(linksAt_.size()),
      upLink_(linksAt_.size()), walk_(linksAt_.size()) {
    for (const std::vector<LinkDirection>& ofLink : directions) {
        LinkEnds ends;
        if (!ofLink.empty()) {
            ends.lower = std::min(ofLink.front().from, ofLink.front().to);
            ends.upper = std::max(ofLink.front().from, ofLink.front().to);
        }
        // Read with the upper state leaving (lower -> upper toward the target is the way back),
        // then with the lower state leaving.
        OrientedLink upperLeaves{ends.upper, ends.lower, {}, false};
        OrientedLink lowerLeaves{ends.lower, ends.upper, {}, false};
        for (const LinkDirection& direction : ofLink) {
            if (direction.from == ends.lower) {
                lowerLeaves.factor = direction.factor;
                upperLeaves.down = true;
            } else {
                upperLeaves.factor = direction.factor;
                lowerLeaves.down = true;
            }
        }
        ends_.push_back(ends);
        oriented_.push_back(upperLeaves);
        oriented_.push_back(lowerLeaves);
    }
}

const Term& InTreeOrder::inTreeFactors(const PatternView& tree, std::int32_t target) {
    walk(tree, target);
    attach(target, tree.size());
    clear();
    return factors_;
}

const Term& InTreeOrder::inTreeFactors(const PatternView& tree, std::int32_t target,
                                       std::uint64_t orientation) {
    const auto at = [](std::int32_t state) { return static_cast<std::size_t>(state); };
    // Every state's mask at once: one fill of a few words where clearing those of the tree's
    // states one by one costs a load and two stores a link.
    std::fill(childMask_.begin(), childMask_.end(), Word{0});
    Word down = 0;
    tree.visitLinks([&](auto links) {
        for (std::size_t p = 0; p < links.size(); ++p) {
            const OrientedLink& up =
                oriented(static_cast<std::int32_t>(links[p]), ((orientation >> p) & 1) != 0);
            childMask_[at(up.parent)] |= Word{1} << p;
            down |= Word{up.down ? 1u : 0u} << p;
            up_[p] = &up;
        }
    });
    down_ = down;
    attach(target, tree.size());
    return factors_;
}

void InTreeOrder::walk(const PatternView& tree, std::int32_t target) {
    const auto at = [](std::int32_t state) { return static_cast<std::size_t>(state); };
    size_ = tree.size();
    for (std::size_t p = 0; p < size_; ++p) {
        const LinkEnds& link = ends_[static_cast<std::size_t>(tree[p])];
        treeLinks_[p] = &link;
        linksAt_[at(link.lower)] |= Word{1} << p;
        linksAt_[at(link.upper)] |= Word{1} << p;
    }
    // From the target down: a state's links but the one to its parent lead to its children.
    walk_[0] = target;
    std::size_t walked = 1;
    upLink_[at(target)] = 0;
    down_ = 0;
    for (std::size_t w = 0; w < walked; ++w) {
        const std::int32_t state = walk_[w];
        const Word children = linksAt_[at(state)] & ~upLink_[at(state)];
        childMask_[at(state)] = children;
        for (Word rest = children; rest != 0; rest &= rest - 1) {
            const auto p = static_cast<std::size_t>(std::countr_zero(rest));
            const OrientedLink& up =
                oriented(static_cast<std::int32_t>(treeLinks_[p] - ends_.data()),
                         treeLinks_[p]->lower != state);
            if (up.down)
                down_ |= Word{1} << p;
            upLink_[at(up.child)] = Word{1} << p;
            up_[p] = &up;
            walk_[walked++] = up.child;
        }
    }
}

void InTreeOrder::attach(std::int32_t target, std::size_t size) {
    const auto at = [](std::int32_t state) { return static_cast<std::size_t>(state); };
    // One factor a link: written by place into a term of that size.
    factors_.resize(size);
    std::string_view* const factors = factors_.data();
    std::size_t count = 0;
    // States waiting to attach their children, by their lowest link down; and the links into
    // attached states that only the fallback order takes.
    Word waiting = 0;
    Word fallback = 0;
    auto attachChildrenOf = [&](std::int32_t state) {
        for (Word children = childMask_[at(state)]; children != 0; children &= children - 1) {
            const auto p = static_cast<std::size_t>(std::countr_zero(children));
            const std::int32_t child = up_[p]->child;
            if (count == size)
                return; // not an in-tree: a state reached twice
            factors[count++] = up_[p]->factor;
            const Word downFromChild = childMask_[at(child)] & down_;
            if (downFromChild != 0)
                waiting |= downFromChild & (~downFromChild + 1);
            else
                fallback |= childMask_[at(child)];
        }
    };
    attachChildrenOf(target);
    while (waiting != 0) {
        const auto p = static_cast<std::size_t>(std::countr_zero(waiting));
        waiting &= waiting - 1;
        attachChildrenOf(up_[p]->parent);
    }
    while (fallback != 0 && count < size) {
        const auto p = static_cast<std::size_t>(std::countr_zero(fallback));
        fallback &= fallback - 1;
        factors[count++] = up_[p]->factor;
        fallback |= childMask_[at(up_[p]->child)];
    }
    // An in-tree reaches every link once from the target; anything else keeps what was reached.
    factors_.resize(count);
}

void InTreeOrder::clear() {
    for (std::size_t p = 0; p < size_; ++p) {
        linksAt_[static_cast<std::size_t>(treeLinks_[p]->lower)] = 0;
        linksAt_[static_cast<std::size_t>(treeLinks_[p]->upper)] = 0;
    }
    size_ = 0;
}

} // namespace lorimel
