#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <span>
#include <vector>

namespace lorimel {

// A set of link numbers, held in ascending order (except the single-link patterns of a
// two-state mechanism, which keep the order of their row).
using Pattern = std::vector<std::int32_t>;

// The links of one pattern where they stand in a PatternList.
using PatternView = std::span<const std::int32_t>;

// The patterns in the order the PatternGenerator produces them, with all their links in one
// block of memory: a list of a few hundred thousand patterns then costs one allocation, not one
// per pattern. Patterns of one length, as generate makes them, need no offsets; a list that
// takes patterns of different lengths keeps the end of each.
class PatternList {
public:
    class const_iterator;

    PatternList() = default;
    PatternList(std::initializer_list<std::initializer_list<std::int32_t>> patterns);

    // The list of `links.size() / length` patterns of `length` links each, one after the other
    // in `links`. Raises std::invalid_argument when length is 0 or does not divide the links.
    static PatternList ofLength(std::size_t length, std::vector<std::int32_t> links);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    PatternView operator[](std::size_t index) const {
        if (ends_.empty())
            return {links_.data() + index * length_, length_};
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return {links_.data() + start, ends_[index] - start};
    }
    PatternView front() const { return (*this)[0]; }
    PatternView back() const { return (*this)[count_ - 1]; }

    const_iterator begin() const;
    const_iterator end() const;

    // Room for `patterns` patterns of `links` links in all.
    void reserve(std::size_t patterns, std::size_t links);
    void push_back(PatternView pattern);
    void push_back(std::initializer_list<std::int32_t> pattern) {
        push_back(PatternView(pattern.begin(), pattern.size()));
    }

    // Equal patterns in the same order, however each list holds them.
    friend bool operator==(const PatternList& a, const PatternList& b);

private:
    bool uniform() const { return ends_.empty(); }

    std::vector<std::int32_t> links_;
    // The end of every pattern in links_, once the list holds patterns of different lengths;
    // empty while they all have length_ links.
    std::vector<std::size_t> ends_;
    std::size_t length_ = 0;
    std::size_t count_ = 0;
};

// Walks a PatternList by position; what it points to is a PatternView of the list's memory.
class PatternList::const_iterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag; // it yields views, not references
    using value_type = PatternView;
    using difference_type = std::ptrdiff_t;
    using reference = PatternView;

    const_iterator() = default;
    const_iterator(const PatternList* list, std::size_t index) : list_(list), index_(index) {}

    PatternView operator*() const { return (*list_)[index_]; }
    PatternView operator[](difference_type offset) const { return *(*this + offset); }

    const_iterator& operator++() {
        ++index_;
        return *this;
    }
    const_iterator operator++(int) {
        const_iterator before = *this;
        ++index_;
        return before;
    }
    const_iterator& operator--() {
        --index_;
        return *this;
    }
    const_iterator operator--(int) {
        const_iterator before = *this;
        --index_;
        return before;
    }
    const_iterator& operator+=(difference_type offset) {
        index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + offset);
        return *this;
    }
    const_iterator& operator-=(difference_type offset) { return *this += -offset; }
    friend const_iterator operator+(const_iterator it, difference_type offset) {
        return it += offset;
    }
    friend const_iterator operator+(difference_type offset, const_iterator it) {
        return it += offset;
    }
    friend const_iterator operator-(const_iterator it, difference_type offset) {
        return it -= offset;
    }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
        return a.index_ == b.index_;
    }
    friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
        return a.index_ <=> b.index_;
    }

private:
    const PatternList* list_ = nullptr;
    std::size_t index_ = 0;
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
