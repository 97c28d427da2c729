/*
 * Tells whether a view shares bytes with a half-open block, using std::less<> because a plain <
 * leaves the order of unrelated pointers unspecified.
 */
#include "pattern_view.h"

#include <functional>

namespace lorimel {

bool PatternView::overlaps(const void* first, const void* last) const {
    if (empty())
        return false;
    const auto* begin = static_cast<const unsigned char*>(data_);
    const auto* end = begin + size_ * static_cast<std::size_t>(width_);
    const std::less<> before;
    return before(begin, static_cast<const unsigned char*>(last)) &&
           before(static_cast<const unsigned char*>(first), end);
}

} // namespace lorimel
