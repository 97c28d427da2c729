#pragma once

#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace lorimel {

// Disjoint sets of the elements 0 .. n - 1, joined by size and without path compression, so
// that find stays const and the last joins can be undone in the reverse order (a depth-first
// search takes a link and later gives it back). find costs O(log n).
class UnionFind {
public:
    explicit UnionFind(std::size_t elements = 0) : parent_(elements), size_(elements, 1) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }

    std::size_t find(std::size_t element) const {
        while (parent_[element] != element)
            element = parent_[element];
        return element;
    }

    // Joins the sets of a and b; false when they are one set already.
    bool join(std::size_t a, std::size_t b) {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        if (size_[a] < size_[b])
            std::swap(a, b);
        parent_[b] = a;
        size_[a] += size_[b];
        joined_.push_back(b);
        return true;
    }

    // Undoes the last join that joined two sets.
    void undo() {
        const std::size_t child = joined_.back();
        joined_.pop_back();
        size_[parent_[child]] -= size_[child];
        parent_[child] = child;
    }

    // How many sets there are.
    std::size_t sets() const { return parent_.size() - joined_.size(); }

private:
    std::vector<std::size_t> parent_;
    std::vector<std::size_t> size_;
    std::vector<std::size_t> joined_;
};

} // namespace lorimel
