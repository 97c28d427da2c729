#pragma once

#include "model/mechanism_graph.h"
#include "patterns/pattern.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lorimel {

// Directs a pattern toward a state. The candidates are the directions of the pattern's links,
// link by link in pattern order and each link's directions in the order the file first gives
// them, without those that leave the target. The candidates into the target are chosen first,
// in candidate order; a state is attached once a chosen candidate leaves it. Then, again and
// again, the first remaining candidate that leaves an attached state is dropped, and every
// remaining candidate into that state from a state not yet attached is chosen, in candidate
// order, until no remaining candidate leaves an attached state.
//
// This takes time proportional to the pattern's candidate links rather than to their square:
// the candidates entering and leaving each state are kept as bit masks of their positions when
// there are at most 64 of them (every pattern of up to 33 states), and as linked lists
// otherwise, and the first candidate leaving an attached state is the lowest bit of a set of
// positions. Below 64 states a tree whose links all go both ways, every pattern of a reversible
// mechanism, takes a shorter walk of its own on the same masks. Holds scratch space; use one
// per thread.
class TreeDirector {
public:
    TreeDirector(const LinkDirections& directions, std::int32_t stateCount);
    // Its scratch points into its own tables: it moves, and is not copied.
    TreeDirector(const TreeDirector&) = delete;
    TreeDirector& operator=(const TreeDirector&) = delete;
    TreeDirector(TreeDirector&&) noexcept = default;
    TreeDirector& operator=(TreeDirector&&) noexcept = default;

    // The factors of the pattern's Term for `target` in the order chosen, when directing it
    // toward the target gives one factor per distinct link of the pattern; nullptr otherwise.
    // The result stays valid until the next call. The hot calls take their view by reference:
    // copied into the arguments, its 24 bytes are read back in a way that stalls each call.
    const std::vector<std::string_view>* termOf(const PatternView& pattern, std::int32_t target);

    // Directs the pattern toward `target` and tells whether it gives one factor per distinct
    // link; chosen() then holds the directions chosen, in the order chosen, also when it does
    // not.
    bool direct(const PatternView& pattern, std::int32_t target);
    const std::vector<const LinkDirection*>& chosen() const { return chosen_; }

private:
    using Word = std::uint64_t;
    static constexpr std::uint32_t wordBits = 64;
    static constexpr std::uint32_t none = ~std::uint32_t{0};

    // What the current call knows of a state; valid while `stamp` is the call's epoch.
    struct StateEntry {
        std::uint32_t stamp = 0;
        std::uint32_t firstInto = none;    // first candidate entering the state
        std::uint32_t firstLeaving = none; // first candidate leaving it
        Word intoMask = 0;                 // the candidates entering it, up to 64 candidates
        Word leavingMask = 0;              // the candidates leaving it, up to 64 candidates
        bool attached = false;             // a chosen candidate leaves it
        bool processed = false;            // the links into it have been moved
    };
    // One candidate: a direction and the next candidates entering and leaving the same states.
    struct Candidate {
        std::int32_t from;
        std::int32_t to;
        std::uint32_t nextInto;
        std::uint32_t nextLeaving;
        const LinkDirection* direction;
    };

    // Directs a pattern whose links each go both ways and join the states into one tree, the
    // whole pattern route's case, in one walk from the target; false, with nothing chosen, for
    // any other pattern. walkTwoWayTree stores each link's direction, or its factor, in order
    // from `out` on (room for n entries); directTwoWayTree fills chosen_ with the directions.
    bool directTwoWayTree(const PatternView& pattern, std::int32_t target);
    template <typename Out>
    bool walkTwoWayTree(const PatternView& pattern, std::int32_t target, Out* out);

    // direct's general steps, on the pattern's candidates, for any pattern.
    bool directByCandidates(const PatternView& pattern, std::int32_t target);

    // The pattern's candidates, each link's directions in the pattern's order without those
    // leaving the target, at the start of candidates_; returns how many.
    std::uint32_t gatherCandidates(PatternView pattern, std::int32_t target);
    // Directs the gathered candidates: on bit masks of candidates and of states, of candidates
    // only, or on linked lists.
    void directInStateWord(std::uint32_t count, std::int32_t target);
    void directInWord(std::uint32_t count, std::int32_t target);
    void directInWords(std::uint32_t count, std::int32_t target);

    StateEntry& entry(std::int32_t state);
    // An entry already made fresh for the current call.
    StateEntry& fresh(std::int32_t state) { return states_[static_cast<std::size_t>(state)]; }
    // Chooses a candidate on the linked lists.
    void choose(std::uint32_t position);
    // Takes the candidate's direction into the tree; the entry of the state it leaves when
    // that attaches the state now, nullptr when it was attached already.
    StateEntry* take(std::uint32_t position);
    void setBit(std::vector<std::uint64_t>& bits, std::uint32_t position) {
        bits[position / 64] |= std::uint64_t{1} << (position % 64);
    }
    void clearBit(std::vector<std::uint64_t>& bits, std::uint32_t position) {
        bits[position / 64] &= ~(std::uint64_t{1} << (position % 64));
    }
    bool bit(const std::vector<std::uint64_t>& bits, std::uint32_t position) const {
        return (bits[position / 64] >> (position % 64)) & 1;
    }

    // Every link's directions in one array, those of link k from firstDirection_[k] on: this
    // is read for every pattern and state.
    struct FlatDirection {
        std::int32_t from;
        std::int32_t to;
        const LinkDirection* original;
    };
    std::vector<FlatDirection> directions_;
    // A link number whose two directions are each other's reverse between two states of
    // 1..n: its states and the direction into each.
    struct TwoWayLink {
        bool twoWay = false;
        std::int32_t end[2] = {0, 0};
        const LinkDirection* into[2] = {nullptr, nullptr};
        std::string_view factorInto[2];
    };
    std::vector<TwoWayLink> twoWayLinks_; // by link number, and one more that is not two-way
    // A pattern position's link with its states at hand, which the walk reads at every step.
    struct PlacedLink {
        std::int64_t number;
        std::int32_t end[2];
        const TwoWayLink* link;
    };
    // The links of the last pattern walked, by position, and their bits in linksAt_. The next
    // pattern, most often the next one in generated order, replaces only the positions from
    // the first where the two differ.
    std::array<PlacedLink, wordBits> placed_{};
    std::size_t placedCount_ = 0;
    std::vector<std::uint32_t> firstDirection_;
    std::size_t mostDirections_ = 0; // the most directions of one link
    std::uint32_t epoch_ = 0;
    std::vector<StateEntry> states_;
    // directInStateWord's masks of the candidates entering and leaving each state, for
    // mechanisms of fewer than 64 states.
    std::array<Word, wordBits> intoAt_{};
    std::array<Word, wordBits> leavingAt_{};
    // The walk's masks of the pattern positions of the placed links at each state.
    std::array<Word, wordBits> linksAt_{};
    std::vector<Candidate> candidates_; // room for the most a pattern has had
    std::vector<std::uint64_t> removed_;
    std::vector<std::uint64_t> eligible_; // remaining positions that leave an attached state
    std::vector<const LinkDirection*> chosen_;
    bool ascending_ = true; // the last pattern gathered had its links in strictly ascending order
    std::vector<std::int32_t> sortedLinks_;
    std::vector<std::string_view> factors_;
};

} // namespace lorimel
