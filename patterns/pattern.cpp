/*
 * Builds, compares and prints a list of patterns whose links lie end to end in one of three
 * vectors, picked by width_. Appending settles the width first, then the offsets, then copies the
 * links, and raises count_ last, since the earlier steps need the old count. While ends_ is empty
 * a pattern is found by multiplying its index by length_; from the first pattern of another length
 * on, ends_ has one entry per pattern.
 */
#include "pattern.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <type_traits>

namespace lorimel {

PatternList::PatternList(std::initializer_list<std::initializer_list<std::int32_t>> patterns) {
    std::size_t links = 0;
    for (const auto& pattern : patterns)
        links += pattern.size();
    // The links are counted beforehand so that one reservation covers them; widen carries that
    // room over when a link needs a wider type.
    reserve(patterns.size(), links);
    for (const auto& pattern : patterns)
        push_back(pattern);
}

template <StoredLinkType Link>
PatternList PatternList::ofLength(std::size_t length, std::vector<Link> links) {
    // Testing for zero first keeps the remainder from dividing by it. Six links of length 3 make
    // two patterns, seven are refused, and no links at all make an empty list.
    if (length == 0 || links.size() % length != 0)
        throw std::invalid_argument("the links do not make whole patterns of the length given");
    PatternList list;
    list.count_ = links.size() / length;
    list.length_ = length;
    list.width_ = widthOfType<Link>;
    std::get<std::vector<Link>>(list.links_) = std::move(links);
    return list;
}

template PatternList PatternList::ofLength(std::size_t, std::vector<std::uint8_t>);
template PatternList PatternList::ofLength(std::size_t, std::vector<std::uint16_t>);
template PatternList PatternList::ofLength(std::size_t, std::vector<std::int32_t>);

void PatternList::reserve(std::size_t patterns, std::size_t links) {
    visitLinks(*this, [&](auto& stored) { stored.reserve(links); });
    if (!uniform())
        ends_.reserve(patterns);
}

void PatternList::widen(LinkWidth width) {
    // visitLinks picks the source by width_, so width_ may change only after the links have moved.
    // The source is left without links because operator== compares all three vectors at once.
    auto moveInto = [&](auto& to) {
        visitLinks(*this, [&](auto& from) {
            to.reserve(std::max(from.capacity(), from.size() + 1));
            to.assign(from.begin(), from.end());
            from = {};
        });
        width_ = width;
    };
    if (width == LinkWidth::twoBytes)
        moveInto(std::get<1>(links_));
    else
        moveInto(std::get<2>(links_));
}

void PatternList::push_back(PatternView pattern) {
    // A view of this list's own links would dangle once they move to a larger block.
    const bool own = visitLinks(*this, [&](const auto& links) {
        return pattern.overlaps(links.data(), links.data() + links.size());
    });
    if (own) {
        // The copy lies outside the list, so the nested call finds no overlap and goes on to
        // append.
        const Pattern copy(pattern.begin(), pattern.end());
        push_back(PatternView(copy));
        return;
    }

    // The width its widest link needs, from its lowest and highest links found in one typed
    // loop without branches: this runs for every pattern.
    const LinkWidth needed = std::max(width_, pattern.visitLinks([](auto links) {
        // Starting both at 0 gives an empty pattern one byte. A negative lowest link asks for four
        // bytes, while {3, 300} asks for two.
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        for (const auto link : links) {
            lowest = std::min(lowest, static_cast<std::int32_t>(link));
            highest = std::max(highest, static_cast<std::int32_t>(link));
        }
        return std::max(widthOf(lowest), widthOf(highest));
    }));
    if (needed > width_)
        widen(needed);
    if (count_ == 0) {
        length_ = pattern.size();
    } else if (uniform() && pattern.size() != length_) {
        // The first pattern of another length: from now on every end is kept.
        ends_.reserve(std::max<std::size_t>(count_ + 1, 2 * count_));
        // With {1, 2} and {1, 3} held and {4} arriving, this writes the ends 2 and 4; the step
        // after the copy adds 5.
        for (std::size_t index = 1; index <= count_; ++index)
            ends_.push_back(index * length_);
    }
    const std::size_t linkCount = visitLinks(*this, [&](auto& links) {
        using Link = typename std::remove_reference_t<decltype(links)>::value_type;
        const std::size_t start = links.size();
        links.resize(start + pattern.size());
        pattern.visitLinks([&](auto from) {
            for (std::size_t i = 0; i < from.size(); ++i)
                links[start + i] = static_cast<Link>(from[i]); // it fits: the list was widened
        });
        return links.size();
    });
    if (!uniform())
        ends_.push_back(linkCount);
    ++count_;
}

bool operator==(const PatternList& a, const PatternList& b) {
    if (a.count_ != b.count_)
        return false;
    if (a.count_ == 0)
        return true;
    // Raw vectors can stand for the patterns only when both layouts agree; equal patterns held at
    // different widths are matched link by link below.
    if (a.uniform() && b.uniform() && a.width_ == b.width_ && a.length_ == b.length_)
        return a.links_ == b.links_;
    for (std::size_t index = 0; index < a.count_; ++index) {
        if (!std::ranges::equal(a[index], b[index]))
            return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const PatternList& patterns) {
    out << '{';
    for (std::size_t index = 0; index < patterns.size(); ++index) {
        out << (index == 0 ? "{" : ", {");
        const PatternView pattern = patterns[index];
        for (std::size_t k = 0; k < pattern.size(); ++k)
            out << (k == 0 ? "" : ", ") << pattern[k];
        out << '}';
    }
    return out << '}';
}

void PrintTo(const PatternList& patterns, std::ostream* out) {
    *out << patterns;
}

} // namespace lorimel
