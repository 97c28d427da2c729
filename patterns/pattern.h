#pragma once

#include "pattern_view.h"
#include "position_iterator.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <tuple>
#include <vector>

namespace lorimel {

// A set of link numbers, held in ascending order (except the single-link patterns of a
// two-state mechanism, which keep the order of their row).
using Pattern = std::vector<std::int32_t>;

// The patterns in the order the PatternGenerator produces them, with all their links in one
// block of memory: a list of a few hundred thousand patterns then costs one allocation, not one
// per pattern. The block holds the links at the narrowest LinkWidth that every link fits, and
// widens once when a pattern brings a link that does not. Patterns of one length, as generate
// makes them, need no offsets; a list that takes patterns of different lengths keeps the end of
// each.
class PatternList {
public:
    class const_iterator;

    PatternList() = default;
    PatternList(std::initializer_list<std::initializer_list<std::int32_t>> patterns);

    // The list of `links.size() / length` patterns of `length` links each, one after the other
    // in `links`. Raises std::invalid_argument when length is 0 or does not divide the links.
    template <StoredLinkType Link>
    static PatternList ofLength(std::size_t length, std::vector<Link> links);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    LinkWidth width() const { return width_; }

    PatternView operator[](std::size_t index) const;
    PatternView front() const { return (*this)[0]; }
    PatternView back() const { return (*this)[count_ - 1]; }

    const_iterator begin() const;
    const_iterator end() const;

    // Room for `patterns` patterns of `links` links in all.
    void reserve(std::size_t patterns, std::size_t links);
    void push_back(PatternView pattern);
    void push_back(std::initializer_list<std::int32_t> pattern) {
        push_back(std::span<const std::int32_t>(pattern.begin(), pattern.size()));
    }

    // Equal patterns in the same order, however each list holds them.
    friend bool operator==(const PatternList& a, const PatternList& b);

private:
    bool uniform() const { return ends_.empty(); }

    // Calls `use` with the links of `list` (a PatternList, const or not) at its width.
    template <typename List, typename Use> static decltype(auto) visitLinks(List& list, Use&& use) {
        switch (list.width_) {
        case LinkWidth::oneByte:
            return use(std::get<0>(list.links_));
        case LinkWidth::twoBytes:
            return use(std::get<1>(list.links_));
        case LinkWidth::fourBytes:
            break;
        }
        return use(std::get<2>(list.links_));
    }
    // Moves every link to `width`, wider than the list's.
    void widen(LinkWidth width);

    // The links of all patterns, one after the other, in the vector of width_; the others are
    // empty.
    std::tuple<std::vector<StoredLink<LinkWidth::oneByte>>,
               std::vector<StoredLink<LinkWidth::twoBytes>>,
               std::vector<StoredLink<LinkWidth::fourBytes>>>
        links_;
    LinkWidth width_ = LinkWidth::oneByte;
    // The end of every pattern among the links, once the list holds patterns of different
    // lengths; empty while they all have length_ links.
    std::vector<std::size_t> ends_;
    std::size_t length_ = 0;
    std::size_t count_ = 0;
};

inline PatternView PatternList::operator[](std::size_t index) const {
    std::size_t start = index * length_;
    std::size_t length = length_;
    if (!uniform()) {
        start = index == 0 ? 0 : ends_[index - 1];
        length = ends_[index] - start;
    }
    return visitLinks(*this, [&](const auto& links) {
        return PatternView(std::span(links.data() + start, length));
    });
}

// Walks a PatternList by position; what it points to is a PatternView of the list's memory.
class PatternList::const_iterator : public PositionIterator<PatternList::const_iterator> {
public:
    using value_type = PatternView;
    using reference = PatternView;

    const_iterator() = default;
    const_iterator(const PatternList* list, std::size_t position)
        : PositionIterator(position), list_(list) {}

    PatternView operator*() const { return (*list_)[position()]; }
    PatternView operator[](difference_type offset) const { return *(*this + offset); }

private:
    const PatternList* list_ = nullptr;
};

inline PatternList::const_iterator PatternList::begin() const {
    return {this, 0};
}
inline PatternList::const_iterator PatternList::end() const {
    return {this, count_};
}

// Writes the list as {{1, 2}, {1, 3}}, so that a failed test shows both lists whole.
void PrintTo(const PatternList& patterns, std::ostream* out);
std::ostream& operator<<(std::ostream& out, const PatternList& patterns);

// The links that leave one state, one entry per non-zero cell of its LinkMatrix row in column
// order, as magnitudes; a link standing in several cells stands there several times.
using RowLinkList = std::vector<std::int32_t>;

} // namespace lorimel
