#pragma once

#include "position_iterator.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lorimel {

// How many bytes a PatternList spends on each link number: the fewest that hold every link it
// has. Mechanisms have far fewer than 256 links as a rule, and a list of a few hundred thousand
// patterns then takes a quarter of the memory, and of the fresh pages it costs to touch, that
// 32-bit links would.
enum class LinkWidth : std::uint8_t { oneByte = 1, twoBytes = 2, fourBytes = 4 };

constexpr LinkWidth widthOf(std::int32_t link) {
    if (link >= 0 && link <= 0xFF)
        return LinkWidth::oneByte;
    if (link >= 0 && link <= 0xFFFF)
        return LinkWidth::twoBytes;
    return LinkWidth::fourBytes;
}

// The type a link is held in at each width.
template <LinkWidth> struct StoredLinkOf;
template <> struct StoredLinkOf<LinkWidth::oneByte> { using type = std::uint8_t; };
template <> struct StoredLinkOf<LinkWidth::twoBytes> { using type = std::uint16_t; };
template <> struct StoredLinkOf<LinkWidth::fourBytes> { using type = std::int32_t; };
template <LinkWidth Width> using StoredLink = typename StoredLinkOf<Width>::type;

template <typename Link>
concept StoredLinkType = std::same_as<Link, StoredLink<LinkWidth::oneByte>> ||
    std::same_as<Link, StoredLink<LinkWidth::twoBytes>> ||
    std::same_as<Link, StoredLink<LinkWidth::fourBytes>>;

template <StoredLinkType Link>
constexpr LinkWidth widthOfType = static_cast<LinkWidth>(sizeof(Link));

// The links of one pattern where they stand, read as 32-bit link numbers whichever width they
// are held in. Like std::span it refers to memory it does not own.
class PatternView {
public:
    class const_iterator;
    using value_type = std::int32_t;

    PatternView() = default;
    PatternView(std::span<const StoredLink<LinkWidth::oneByte>> links)
        : PatternView(links.data(), links.size(), LinkWidth::oneByte) {}
    PatternView(std::span<const StoredLink<LinkWidth::twoBytes>> links)
        : PatternView(links.data(), links.size(), LinkWidth::twoBytes) {}
    PatternView(std::span<const StoredLink<LinkWidth::fourBytes>> links)
        : PatternView(links.data(), links.size(), LinkWidth::fourBytes) {}
    PatternView(const std::vector<std::int32_t>& links)
        : PatternView(std::span<const std::int32_t>(links)) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::int32_t operator[](std::size_t index) const {
        switch (width_) {
        case LinkWidth::oneByte:
            return static_cast<const StoredLink<LinkWidth::oneByte>*>(data_)[index];
        case LinkWidth::twoBytes:
            return static_cast<const StoredLink<LinkWidth::twoBytes>*>(data_)[index];
        case LinkWidth::fourBytes:
            break;
        }
        return static_cast<const StoredLink<LinkWidth::fourBytes>*>(data_)[index];
    }
    std::int32_t front() const { return (*this)[0]; }
    std::int32_t back() const { return (*this)[size_ - 1]; }

    const_iterator begin() const;
    const_iterator end() const;

    // Whether the view reads any of the bytes in [first, last).
    bool overlaps(const void* first, const void* last) const;

    // Calls `use` with the links as a span of the width they are held in, so that a loop over
    // them reads each without asking for the width again.
    template <typename Use> decltype(auto) visitLinks(Use&& use) const {
        switch (width_) {
        case LinkWidth::oneByte:
            return use(std::span(static_cast<const StoredLink<LinkWidth::oneByte>*>(data_), size_));
        case LinkWidth::twoBytes:
            return use(
                std::span(static_cast<const StoredLink<LinkWidth::twoBytes>*>(data_), size_));
        case LinkWidth::fourBytes:
            break;
        }
        return use(std::span(static_cast<const StoredLink<LinkWidth::fourBytes>*>(data_), size_));
    }

private:
    PatternView(const void* data, std::size_t size, LinkWidth width)
        : data_(data), size_(size), width_(width) {}

    const void* data_ = nullptr;
    std::size_t size_ = 0;
    LinkWidth width_ = LinkWidth::fourBytes;
};

// Walks the links of a PatternView; what it points to is a link number, by value.
class PatternView::const_iterator : public PositionIterator<PatternView::const_iterator> {
public:
    using value_type = std::int32_t;
    using reference = std::int32_t;

    const_iterator() = default;
    const_iterator(PatternView view, std::size_t position)
        : PositionIterator(position), view_(view) {}

    std::int32_t operator*() const { return view_[position()]; }
    std::int32_t operator[](difference_type offset) const { return *(*this + offset); }

private:
    PatternView view_;
};

inline PatternView::const_iterator PatternView::begin() const {
    return {*this, 0};
}
inline PatternView::const_iterator PatternView::end() const {
    return {*this, size_};
}

} // namespace lorimel
