#include "pattern.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace lorimel {

PatternList::PatternList(std::initializer_list<std::initializer_list<std::int32_t>> patterns) {
    std::size_t links = 0;
    for (const auto& pattern : patterns)
        links += pattern.size();
    reserve(patterns.size(), links);
    for (const auto& pattern : patterns)
        push_back(pattern);
}

PatternList PatternList::ofLength(std::size_t length, std::vector<std::int32_t> links) {
    if (length == 0 || links.size() % length != 0)
        throw std::invalid_argument("the links do not make whole patterns of the length given");
    PatternList list;
    list.count_ = links.size() / length;
    list.length_ = length;
    list.links_ = std::move(links);
    return list;
}

void PatternList::reserve(std::size_t patterns, std::size_t links) {
    links_.reserve(links);
    if (!uniform())
        ends_.reserve(patterns);
}

void PatternList::push_back(PatternView pattern) {
    // A view of this list's own links would dangle once they move to a larger block.
    const std::int32_t* first = links_.data();
    const std::int32_t* last = first + links_.size();
    if (!pattern.empty() && !std::less<>()(pattern.data(), first) &&
        std::less<>()(pattern.data(), last)) {
        const Pattern copy(pattern.begin(), pattern.end());
        push_back(PatternView(copy));
        return;
    }

    if (count_ == 0) {
        length_ = pattern.size();
    } else if (uniform() && pattern.size() != length_) {
        // The first pattern of another length: from now on every end is kept.
        ends_.reserve(std::max<std::size_t>(count_ + 1, 2 * count_));
        for (std::size_t index = 1; index <= count_; ++index)
            ends_.push_back(index * length_);
    }
    links_.insert(links_.end(), pattern.begin(), pattern.end());
    if (!uniform())
        ends_.push_back(links_.size());
    ++count_;
}

bool operator==(const PatternList& a, const PatternList& b) {
    if (a.count_ != b.count_)
        return false;
    if (a.uniform() && b.uniform())
        return a.count_ == 0 || (a.length_ == b.length_ && a.links_ == b.links_);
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
