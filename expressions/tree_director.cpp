#include "tree_director.h"

#include <algorithm>
#include <bit>

namespace lorimel {

TreeDirector::TreeDirector(const LinkDirections& directions, std::int32_t stateCount)
    : directions_(directions), states_(static_cast<std::size_t>(std::max(stateCount, 0)) + 1) {}

TreeDirector::StateEntry& TreeDirector::entry(std::int32_t state) {
    StateEntry& found = states_[static_cast<std::size_t>(state)];
    if (found.stamp != epoch_)
        found = {epoch_, none, none, false, false};
    return found;
}

void TreeDirector::choose(std::uint32_t position) {
    setBit(removed_, position);
    clearBit(eligible_, position);
    const Candidate& candidate = candidates_[position];
    chosen_.push_back(candidate.direction);
    StateEntry& from = fresh(candidate.from);
    if (from.attached)
        return;
    from.attached = true;
    // Every remaining candidate leaving the newly attached state can now be picked.
    for (std::uint32_t p = from.firstLeaving; p != none; p = candidates_[p].nextLeaving) {
        if (!bit(removed_, p))
            setBit(eligible_, p);
    }
}

const std::vector<std::string_view>* TreeDirector::termOf(PatternView pattern,
                                                          std::int32_t target) {
    if (!direct(pattern, target))
        return nullptr;
    factors_.clear();
    for (const LinkDirection* direction : chosen_)
        factors_.push_back(direction->factor);
    return &factors_;
}

bool TreeDirector::direct(PatternView pattern, std::int32_t target) {
    if (++epoch_ == 0) {
        // After four billion calls the stamps wrap: start them afresh.
        std::fill(states_.begin(), states_.end(), StateEntry{});
        epoch_ = 1;
    }

    // The candidates: each link's directions in the pattern's order, without those leaving
    // the target, linked into lists of those entering and leaving each state in candidate
    // order (built from the back, so that each list runs forward).
    candidates_.clear();
    for (std::int32_t link : pattern) {
        if (link < 1 || static_cast<std::size_t>(link) >= directions_.size())
            continue;
        for (const LinkDirection& direction : directions_[static_cast<std::size_t>(link)]) {
            if (direction.from != target)
                candidates_.push_back({direction.from, direction.to, none, none, &direction});
        }
    }
    const auto count = static_cast<std::uint32_t>(candidates_.size());
    for (std::uint32_t p = count; p-- > 0;) {
        Candidate& candidate = candidates_[p];
        StateEntry& into = entry(candidate.to);
        candidate.nextInto = into.firstInto;
        into.firstInto = p;
        StateEntry& leaving = entry(candidate.from);
        candidate.nextLeaving = leaving.firstLeaving;
        leaving.firstLeaving = p;
    }
    removed_.assign(count / 64 + 1, 0);
    eligible_.assign(count / 64 + 1, 0);

    chosen_.clear();
    // Every state a candidate touches has its fresh entry now; the target may have none yet.
    for (std::uint32_t p = entry(target).firstInto; p != none; p = candidates_[p].nextInto)
        choose(p);
    for (std::size_t word = 0; word < eligible_.size();) {
        if (eligible_[word] == 0) {
            ++word;
            continue;
        }
        // The first remaining candidate that leaves an attached state: removed without a
        // factor, and its state's links from unattached states are moved.
        const auto leaving = static_cast<std::uint32_t>(
            word * 64 + static_cast<std::size_t>(std::countr_zero(eligible_[word])));
        setBit(removed_, leaving);
        clearBit(eligible_, leaving);
        StateEntry& state = fresh(candidates_[leaving].from);
        // Moving the links into a state a second time finds none: those from states still
        // unattached were all moved the first time.
        if (!state.processed) {
            state.processed = true;
            for (std::uint32_t p = state.firstInto; p != none; p = candidates_[p].nextInto) {
                if (!bit(removed_, p) && !fresh(candidates_[p].from).attached)
                    choose(p);
            }
        }
        // Choosing can make earlier positions eligible: look again from the start.
        word = 0;
    }

    // A tree into the target has one factor for each distinct link.
    std::size_t distinct = pattern.size();
    if (std::adjacent_find(pattern.begin(), pattern.end(), std::greater_equal<>()) !=
        pattern.end()) {
        sortedLinks_.assign(pattern.begin(), pattern.end());
        std::sort(sortedLinks_.begin(), sortedLinks_.end());
        distinct = static_cast<std::size_t>(std::unique(sortedLinks_.begin(), sortedLinks_.end()) -
                                            sortedLinks_.begin());
    }
    return chosen_.size() == distinct;
}

} // namespace lorimel
