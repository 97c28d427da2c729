#include "tree_director.h"

#include <algorithm>
#include <bit>

namespace lorimel {

TreeDirector::TreeDirector(const LinkDirections& directions, std::int32_t stateCount)
    : directions_(directions) {
    const std::size_t states = static_cast<std::size_t>(std::max(stateCount, 0)) + 1;
    listStamp_.assign(states, 0);
    firstInto_.assign(states, none);
    firstLeaving_.assign(states, none);
    attached_.assign(states, 0);
    processed_.assign(states, 0);
}

void TreeDirector::startEpoch() {
    if (++epoch_ == 0) {
        // After four billion calls the stamps wrap: start them afresh.
        std::fill(listStamp_.begin(), listStamp_.end(), 0);
        std::fill(attached_.begin(), attached_.end(), 0);
        std::fill(processed_.begin(), processed_.end(), 0);
        epoch_ = 1;
    }
}

void TreeDirector::choose(std::uint32_t position) {
    removed_[position] = 1;
    eligible_[position / 64] &= ~(std::uint64_t{1} << (position % 64));
    chosen_.push_back(candidates_[position]);
    const std::int32_t from = candidates_[position]->from;
    if (isAttached(from))
        return;
    attached_[index(from)] = epoch_;
    // Every remaining candidate leaving the newly attached state can now be picked.
    for (std::uint32_t p = firstLeaving_[index(from)]; p != none; p = nextLeaving_[p]) {
        if (!removed_[p])
            eligible_[p / 64] |= std::uint64_t{1} << (p % 64);
    }
}

const std::vector<std::string_view>* TreeDirector::termOf(const Pattern& pattern,
                                                          std::int32_t target) {
    if (!direct(pattern, target))
        return nullptr;
    factors_.clear();
    for (const LinkDirection* direction : chosen_)
        factors_.push_back(direction->factor);
    return &factors_;
}

bool TreeDirector::direct(const Pattern& pattern, std::int32_t target) {
    startEpoch();

    // The candidates: each link's directions in the pattern's order, without those leaving
    // the target.
    candidates_.clear();
    for (std::int32_t link : pattern) {
        if (link < 1 || static_cast<std::size_t>(link) >= directions_.size())
            continue;
        for (const LinkDirection& direction : directions_[static_cast<std::size_t>(link)]) {
            if (direction.from != target)
                candidates_.push_back(&direction);
        }
    }
    const auto count = static_cast<std::uint32_t>(candidates_.size());
    nextInto_.resize(count);
    nextLeaving_.resize(count);
    removed_.assign(count, 0);
    eligible_.assign(count / 64 + 1, 0);
    // Lists of the positions entering and leaving each state, in candidate order.
    for (std::uint32_t p = count; p-- > 0;) {
        const LinkDirection& direction = *candidates_[p];
        for (std::int32_t state : {direction.from, direction.to}) {
            if (listStamp_[index(state)] != epoch_) {
                listStamp_[index(state)] = epoch_;
                firstInto_[index(state)] = none;
                firstLeaving_[index(state)] = none;
            }
        }
        nextInto_[p] = firstInto_[index(direction.to)];
        firstInto_[index(direction.to)] = p;
        nextLeaving_[p] = firstLeaving_[index(direction.from)];
        firstLeaving_[index(direction.from)] = p;
    }

    chosen_.clear();
    if (listStamp_[index(target)] == epoch_) {
        for (std::uint32_t p = firstInto_[index(target)]; p != none; p = nextInto_[p])
            choose(p);
    }
    for (;;) {
        // The first remaining candidate that leaves an attached state.
        std::uint32_t leaving = none;
        for (std::size_t w = 0; w < eligible_.size(); ++w) {
            if (eligible_[w] != 0) {
                leaving = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(
                                                                  std::countr_zero(eligible_[w])));
                break;
            }
        }
        if (leaving == none)
            break;
        removed_[leaving] = 1;
        eligible_[leaving / 64] &= ~(std::uint64_t{1} << (leaving % 64));
        const std::int32_t state = candidates_[leaving]->from;
        // Moving the links into a state a second time finds none: those from states still
        // unattached were all moved the first time.
        if (processed_[index(state)] == epoch_)
            continue;
        processed_[index(state)] = epoch_;
        for (std::uint32_t p = firstInto_[index(state)]; p != none; p = nextInto_[p]) {
            if (!removed_[p] && !isAttached(candidates_[p]->from))
                choose(p);
        }
    }

    // A tree into the target has one factor for each distinct link.
    std::size_t distinct = pattern.size();
    if (std::adjacent_find(pattern.begin(), pattern.end(), std::greater_equal<>()) !=
        pattern.end()) {
        sortedLinks_.assign(pattern.begin(), pattern.end());
        std::sort(sortedLinks_.begin(), sortedLinks_.end());
        distinct = static_cast<std::size_t>(
            std::unique(sortedLinks_.begin(), sortedLinks_.end()) - sortedLinks_.begin());
    }
    return chosen_.size() == distinct;
}

} // namespace lorimel
