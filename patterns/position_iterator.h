/*
 * Supplies stepping, distance and comparison for iterators that are no more than an index into a
 * sequence. The derived class passes itself as the template argument and adds the dereference, so
 * each operator can return the derived type without a virtual call. Nothing here checks bounds.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>

namespace lorimel {

// The arithmetic of an iterator that walks a sequence by position; Derived reads what stands
// at position().
template <typename Derived> class PositionIterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag; // it yields values, not references
    using difference_type = std::ptrdiff_t;

    Derived& operator++() {
        ++position_;
        return self();
    }
    Derived operator++(int) {
        Derived before = self();
        ++position_;
        return before;
    }
    Derived& operator--() {
        --position_;
        return self();
    }
    Derived operator--(int) {
        Derived before = self();
        --position_;
        return before;
    }
    // The sum is formed in the signed type so that a negative offset steps back: position 5 with
    // offset -2 gives 3.
    Derived& operator+=(difference_type offset) {
        position_ = static_cast<std::size_t>(static_cast<difference_type>(position_) + offset);
        return self();
    }
    Derived& operator-=(difference_type offset) { return *this += -offset; }
    friend Derived operator+(Derived it, difference_type offset) { return it += offset; }
    friend Derived operator+(difference_type offset, Derived it) { return it += offset; }
    friend Derived operator-(Derived it, difference_type offset) { return it -= offset; }
    // Both positions are made signed before subtracting, so position 2 minus position 5 is -3 and
    // not a huge unsigned number.
    friend difference_type operator-(const Derived& a, const Derived& b) {
        return static_cast<difference_type>(a.position()) -
               static_cast<difference_type>(b.position());
    }
    // Only positions are compared, so the answer has meaning just for iterators over the same
    // sequence.
    friend bool operator==(const Derived& a, const Derived& b) {
        return a.position() == b.position();
    }
    friend std::strong_ordering operator<=>(const Derived& a, const Derived& b) {
        return a.position() <=> b.position();
    }

protected:
    PositionIterator() = default;
    explicit PositionIterator(std::size_t position) : position_(position) {}
    std::size_t position() const { return position_; }

private:
    // The cast is valid only while Derived inherits from PositionIterator<Derived>.
    Derived& self() { return static_cast<Derived&>(*this); }

    std::size_t position_ = 0;
};

} // namespace lorimel
