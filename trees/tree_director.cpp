#include "tree_director.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <type_traits>

namespace lorimel {

TreeDirector::TreeDirector(const LinkDirections& directions, std::int32_t stateCount)
    : states_(static_cast<std::size_t>(std::max(stateCount, 0)) + 1) {
    firstDirection_.reserve(directions.size() + 1);
    twoWayLinks_.resize(directions.size() + 1);
    for (std::size_t number = 0; number < directions.size(); ++number) {
        const std::vector<LinkDirection>& ofLink = directions[number];
        firstDirection_.push_back(static_cast<std::uint32_t>(directions_.size()));
        mostDirections_ = std::max(mostDirections_, ofLink.size());
        for (const LinkDirection& direction : ofLink)
            directions_.push_back({direction.from, direction.to, &direction});
        const auto inRange = [&](std::int32_t state) { return state >= 1 && state <= stateCount; };
        if (ofLink.size() == 2 && ofLink[0].from == ofLink[1].to &&
            ofLink[0].to == ofLink[1].from && ofLink[0].from != ofLink[0].to &&
            inRange(ofLink[0].from) && inRange(ofLink[0].to))
            twoWayLinks_[number] = {true,
                                    {ofLink[0].from, ofLink[0].to},
                                    {&ofLink[1], &ofLink[0]},
                                    {ofLink[1].factor, ofLink[0].factor}};
    }
    firstDirection_.push_back(static_cast<std::uint32_t>(directions_.size()));
}

TreeDirector::StateEntry& TreeDirector::entry(std::int32_t state) {
    StateEntry& found = states_[static_cast<std::size_t>(state)];
    if (found.stamp != epoch_)
        found = {epoch_, none, none, 0, 0, false, false};
    return found;
}

const std::vector<std::string_view>* TreeDirector::termOf(const PatternView& pattern,
                                                          std::int32_t target) {
    if (states_.size() <= wordBits) {
        factors_.resize(states_.size());
        if (walkTwoWayTree(pattern, target, factors_.data())) {
            factors_.resize(pattern.size());
            return &factors_;
        }
    }
    // The walk has had its try: the candidates' steps decide.
    if (!directByCandidates(pattern, target))
        return nullptr;
    factors_.resize(chosen_.size());
    for (std::size_t f = 0; f < chosen_.size(); ++f)
        factors_[f] = chosen_[f]->factor;
    return &factors_;
}

bool TreeDirector::direct(const PatternView& pattern, std::int32_t target) {
    return directTwoWayTree(pattern, target) || directByCandidates(pattern, target);
}

bool TreeDirector::directByCandidates(const PatternView& pattern, std::int32_t target) {
    if (++epoch_ == 0) {
        // After four billion calls the stamps wrap: start them afresh.
        std::fill(states_.begin(), states_.end(), StateEntry{});
        epoch_ = 1;
    }
    const std::uint32_t count = gatherCandidates(pattern, target);
    chosen_.clear();
    if (count <= wordBits && states_.size() <= wordBits)
        directInStateWord(count, target);
    else if (count <= wordBits)
        directInWord(count, target);
    else
        directInWords(count, target);

    // A tree into the target has one factor for each distinct link.
    std::size_t distinct = pattern.size();
    if (!ascending_) {
        sortedLinks_.assign(pattern.begin(), pattern.end());
        std::sort(sortedLinks_.begin(), sortedLinks_.end());
        distinct = static_cast<std::size_t>(std::unique(sortedLinks_.begin(), sortedLinks_.end()) -
                                            sortedLinks_.begin());
    }
    return chosen_.size() == distinct;
}

// On a tree whose links all go both ways, directTowardState's steps come down to this: the
// links at the target first, each directed into it; then, again and again, of the states
// attached and not yet done, the one with the lowest pattern position among its links to
// states not yet attached takes all those links, directed into it, in pattern order. Every
// candidate then has one position per link, and no step has to look at a state twice.
bool TreeDirector::directTwoWayTree(const PatternView& pattern, std::int32_t target) {
    if (states_.size() > wordBits)
        return false;
    chosen_.resize(states_.size());
    if (walkTwoWayTree(pattern, target, chosen_.data())) {
        chosen_.resize(pattern.size());
        return true;
    }
    chosen_.clear();
    return false;
}

template <typename Out>
bool TreeDirector::walkTwoWayTree(const PatternView& pattern, std::int32_t target, Out* out) {
    const std::size_t n = states_.size() - 1;
    if (pattern.size() + 1 != n || target < 1 || static_cast<std::size_t>(target) > n)
        return false;
    const std::size_t count = pattern.size();
    PlacedLink* const links = placed_.data();
    const bool twoWay = pattern.visitLinks([&](auto stored) {
        std::size_t same = 0;
        const std::size_t kept = std::min(count, placedCount_);
        while (same < kept && links[same].number == static_cast<std::int64_t>(stored[same]))
            ++same;
        for (std::size_t position = same; position < placedCount_; ++position) {
            linksAt_[static_cast<std::size_t>(links[position].end[0])] &= ~(Word{1} << position);
            linksAt_[static_cast<std::size_t>(links[position].end[1])] &= ~(Word{1} << position);
        }
        for (std::size_t position = same; position < count; ++position) {
            const auto number = static_cast<std::int64_t>(stored[position]);
            // A number past the table, or below it, takes the last entry, which is no
            // two-way link; its states are 0, which no walk reaches.
            const std::size_t at =
                number >= 0 && static_cast<std::uint64_t>(number) < twoWayLinks_.size()
                    ? static_cast<std::size_t>(number)
                    : twoWayLinks_.size() - 1;
            const TwoWayLink& link = twoWayLinks_[at];
            links[position] = {number, {link.end[0], link.end[1]}, &link};
            linksAt_[static_cast<std::size_t>(link.end[0])] |= Word{1} << position;
            linksAt_[static_cast<std::size_t>(link.end[1])] |= Word{1} << position;
        }
        placedCount_ = count;
        bool all = true;
        for (std::size_t position = 0; position < count; ++position)
            all = all && links[position].link->twoWay;
        return all;
    });
    if (!twoWay)
        return false;

    std::size_t outCount = 0;
    Word attached = Word{1} << target; // by state
    Word taken = 0;                    // by position
    // An attached state with links to states not yet attached waits under the lowest position
    // among them, which no other state has: the lowest bit of `waiting` is the next to go.
    Word waiting = 0;
    std::array<std::int32_t, wordBits> waitingAt;
    // State `into` takes the links at the given positions, attaching their other ends.
    const auto takeInto = [&](std::int32_t into, Word positions) {
        taken |= positions;
        for (; positions != 0; positions &= positions - 1) {
            const PlacedLink& placed = links[std::countr_zero(positions)];
            const bool second = placed.end[1] == into;
            if constexpr (std::is_same_v<Out, std::string_view>)
                out[outCount++] = placed.link->factorInto[second];
            else
                out[outCount++] = placed.link->into[second];
            const std::int32_t other = placed.end[0] + placed.end[1] - into;
            attached |= Word{1} << other;
            if (const Word onward = linksAt_[static_cast<std::size_t>(other)] & ~taken) {
                const auto first = static_cast<std::size_t>(std::countr_zero(onward));
                waiting |= Word{1} << first;
                waitingAt[first] = other;
            }
        }
    };
    takeInto(target, linksAt_[static_cast<std::size_t>(target)]);
    while (waiting != 0) {
        const std::int32_t state = waitingAt[static_cast<std::size_t>(std::countr_zero(waiting))];
        waiting &= waiting - 1;
        takeInto(state, linksAt_[static_cast<std::size_t>(state)] & ~taken);
    }
    // Every state attached once: the links were a tree. Otherwise the general steps decide.
    const Word everyState = (Word{1} << (n + 1)) - 2;
    return attached == everyState && outCount == count;
}

std::uint32_t TreeDirector::gatherCandidates(PatternView pattern, std::int32_t target) {
    // Written by position into room made beforehand: this runs for every pattern and state.
    const std::size_t room = pattern.size() * mostDirections_;
    if (candidates_.size() < room)
        candidates_.resize(room);
    Candidate* const candidates = candidates_.data();
    const std::size_t links = firstDirection_.size() - 1;
    return pattern.visitLinks([&](auto stored) {
        std::uint32_t count = 0;
        // Whether the links stand in strictly ascending order, as every generated pattern's
        // do: the distinct links are counted only where they do not.
        bool ascending = true;
        std::int64_t previous = std::numeric_limits<std::int64_t>::min();
        for (const auto link : stored) {
            ascending = ascending && link > previous;
            previous = link;
            if (link < 1 || static_cast<std::size_t>(link) >= links)
                continue;
            const std::uint32_t end = firstDirection_[static_cast<std::size_t>(link) + 1];
            for (std::uint32_t d = firstDirection_[static_cast<std::size_t>(link)]; d < end; ++d) {
                const FlatDirection& direction = directions_[d];
                candidates[count] = {direction.from, direction.to, none, none, direction.original};
                count += direction.from != target ? 1 : 0;
            }
        }
        ascending_ = ascending;
        return count;
    });
}

inline TreeDirector::StateEntry* TreeDirector::take(std::uint32_t position) {
    const Candidate& candidate = candidates_[position];
    chosen_.push_back(candidate.direction);
    StateEntry& from = fresh(candidate.from);
    if (from.attached)
        return nullptr;
    from.attached = true;
    return &from;
}

void TreeDirector::directInStateWord(std::uint32_t count, std::int32_t target) {
    // The same steps as directInWord, with the states' flags as bits of two words and their
    // masks in arrays cleared for every state (fewer than 64).
    const Candidate* const candidates = candidates_.data();
    const auto at = [](std::int32_t state) { return static_cast<std::size_t>(state); };
    std::fill_n(intoAt_.begin(), states_.size(), Word{0});
    std::fill_n(leavingAt_.begin(), states_.size(), Word{0});
    for (std::uint32_t p = 0; p < count; ++p) {
        const Word bit = Word{1} << p;
        intoAt_[at(candidates[p].to)] |= bit;
        leavingAt_[at(candidates[p].from)] |= bit;
    }
    Word removed = 0;
    Word eligible = 0;
    Word attached = 0;  // by state
    Word processed = 0; // by state
    // Every candidate is chosen at most once.
    chosen_.resize(count);
    const LinkDirection** const chosen = chosen_.data();
    std::size_t chosenCount = 0;
    auto choose = [&](std::uint32_t position) {
        const Word bit = Word{1} << position;
        removed |= bit;
        eligible &= ~bit;
        chosen[chosenCount++] = candidates[position].direction;
        const Word from = Word{1} << candidates[position].from;
        if ((attached & from) == 0) {
            attached |= from;
            eligible |= leavingAt_[at(candidates[position].from)] & ~removed;
        }
    };
    for (Word into = intoAt_[at(target)]; into != 0; into &= into - 1)
        choose(static_cast<std::uint32_t>(std::countr_zero(into)));
    while (eligible != 0) {
        const auto leaving = static_cast<std::uint32_t>(std::countr_zero(eligible));
        removed |= Word{1} << leaving;
        eligible &= ~(Word{1} << leaving);
        const std::int32_t state = candidates[leaving].from;
        if ((processed >> state) & 1)
            continue;
        processed |= Word{1} << state;
        for (Word into = intoAt_[at(state)] & ~removed; into != 0; into &= into - 1) {
            const auto position = static_cast<std::uint32_t>(std::countr_zero(into));
            if (((attached >> candidates[position].from) & 1) == 0)
                choose(position);
        }
    }
    chosen_.resize(chosenCount);
}

void TreeDirector::directInWord(std::uint32_t count, std::int32_t target) {
    for (std::uint32_t p = 0; p < count; ++p) {
        const Word bit = Word{1} << p;
        entry(candidates_[p].to).intoMask |= bit;
        entry(candidates_[p].from).leavingMask |= bit;
    }
    Word removed = 0;
    Word eligible = 0; // remaining candidates that leave an attached state
    auto choose = [&](std::uint32_t position) {
        const Word bit = Word{1} << position;
        removed |= bit;
        eligible &= ~bit;
        if (const StateEntry* attached = take(position))
            eligible |= attached->leavingMask & ~removed;
    };

    // The target may have no entry yet: no candidate leaves it, and none may enter it.
    for (Word into = entry(target).intoMask; into != 0; into &= into - 1)
        choose(static_cast<std::uint32_t>(std::countr_zero(into)));
    while (eligible != 0) {
        // The first remaining candidate that leaves an attached state: removed without a
        // factor, and its state's links from unattached states are moved.
        const auto leaving = static_cast<std::uint32_t>(std::countr_zero(eligible));
        removed |= Word{1} << leaving;
        eligible &= ~(Word{1} << leaving);
        StateEntry& state = fresh(candidates_[leaving].from);
        // Moving the links into a state a second time finds none: those from states still
        // unattached were all moved the first time.
        if (state.processed)
            continue;
        state.processed = true;
        // Choosing removes only the candidate chosen: the others stay as they were.
        for (Word into = state.intoMask & ~removed; into != 0; into &= into - 1) {
            const auto position = static_cast<std::uint32_t>(std::countr_zero(into));
            if (!fresh(candidates_[position].from).attached)
                choose(position);
        }
    }
}

void TreeDirector::directInWords(std::uint32_t count, std::int32_t target) {
    // The candidates linked into lists of those entering and leaving each state in candidate
    // order (built from the back, so that each list runs forward).
    for (std::uint32_t p = count; p-- > 0;) {
        Candidate& candidate = candidates_[p];
        StateEntry& into = entry(candidate.to);
        candidate.nextInto = into.firstInto;
        into.firstInto = p;
        StateEntry& leaving = entry(candidate.from);
        candidate.nextLeaving = leaving.firstLeaving;
        leaving.firstLeaving = p;
    }
    removed_.assign(count / wordBits + 1, 0);
    eligible_.assign(count / wordBits + 1, 0);

    // Every state a candidate touches has its fresh entry now; the target may have none yet.
    for (std::uint32_t p = entry(target).firstInto; p != none; p = candidates_[p].nextInto)
        choose(p);
    for (std::size_t word = 0; word < eligible_.size();) {
        if (eligible_[word] == 0) {
            ++word;
            continue;
        }
        const auto leaving = static_cast<std::uint32_t>(
            word * wordBits + static_cast<std::size_t>(std::countr_zero(eligible_[word])));
        setBit(removed_, leaving);
        clearBit(eligible_, leaving);
        StateEntry& state = fresh(candidates_[leaving].from);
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
}

void TreeDirector::choose(std::uint32_t position) {
    setBit(removed_, position);
    clearBit(eligible_, position);
    const StateEntry* attached = take(position);
    if (attached == nullptr)
        return;
    // Every remaining candidate leaving the newly attached state can now be picked.
    for (std::uint32_t p = attached->firstLeaving; p != none; p = candidates_[p].nextLeaving) {
        if (!bit(removed_, p))
            setBit(eligible_, p);
    }
}

} // namespace lorimel
