#include "merge_patterns.h"

#include "model/memory_budget.h"
#include "pattern_generator.h"

#include <algorithm>

namespace lorimel {

namespace {

// Whether the ascending pattern holds the link: only a link between its first and last can.
bool holds(const Pattern& pattern, std::int32_t link) {
    if (pattern.empty() || link < pattern.front() || link > pattern.back())
        return false;
    return std::find(pattern.begin(), pattern.end(), link) != pattern.end();
}

// The merge step on patterns held one vector each, as the algorithm is written: the reference
// keeps the data layout whose cost the generator is measured against.
std::vector<Pattern> mergeOwned(const std::vector<Pattern>& partial, const RowLinkList& row) {
    const std::size_t length = partial.empty() ? 1 : partial.front().size() + 1;
    // Every candidate is a vector of its own: its object, and a heap block of its links with
    // the allocator's header, rounded up to 16 bytes. The partial list stays alive beside the
    // candidates, and the merged list takes one more object for each.
    auto heldBytes = [](std::size_t links) {
        const std::size_t block =
            std::max<std::size_t>(32, (links * sizeof(std::int32_t) + 8 + 15) / 16 * 16);
        return static_cast<long double>(sizeof(Pattern) + block);
    };
    const long double candidateCount = static_cast<long double>(partial.size()) * row.size();
    checkMemoryBudget(1,
                      static_cast<long double>(partial.size()) * heldBytes(length - 1) +
                          candidateCount * (heldBytes(length) + sizeof(Pattern)),
                      "the mechanism has too many patterns for this machine's memory");
    std::vector<Pattern> candidates;
    candidates.reserve(partial.size() * row.size());
    for (const Pattern& pattern : partial) {
        for (std::int32_t link : row) {
            if (holds(pattern, link))
                continue;
            Pattern candidate;
            candidate.reserve(pattern.size() + 1);
            auto place = std::upper_bound(pattern.begin(), pattern.end(), link);
            candidate.insert(candidate.end(), pattern.begin(), place);
            candidate.push_back(link);
            candidate.insert(candidate.end(), place, pattern.end());
            candidates.push_back(std::move(candidate));
        }
    }
    std::sort(candidates.begin(), candidates.end());

    std::vector<Pattern> merged;
    for (std::size_t k = 0; k < candidates.size();) {
        if (k + 1 < candidates.size() && candidates[k] == candidates[k + 1]) {
            k += 2;
        } else {
            merged.push_back(std::move(candidates[k]));
            ++k;
        }
    }
    return merged;
}

PatternList flatList(const std::vector<Pattern>& patterns) {
    PatternList list;
    list.reserve(patterns.size(), patterns.empty() ? 0 : patterns.size() * patterns.front().size());
    for (const Pattern& pattern : patterns)
        list.push_back(pattern);
    return list;
}

} // namespace

PatternList mergeRow(const PatternList& partial, const RowLinkList& row) {
    std::vector<Pattern> owned;
    owned.reserve(partial.size());
    for (PatternView pattern : partial)
        owned.emplace_back(pattern.begin(), pattern.end());
    return flatList(mergeOwned(owned, row));
}

PatternList mergePatterns(const LinkMatrix& linkMatrix) {
    std::vector<Pattern> result;
    if (linkMatrix.size() == 1) {
        result.emplace_back();
    } else if (linkMatrix.size() >= 2) {
        const std::vector<RowLinkList> rows = rowLinkLists(linkMatrix);
        for (std::int32_t link : rows.front())
            result.push_back(Pattern{link});
        for (std::size_t state = 1; state < rows.size(); ++state)
            result = mergeOwned(result, rows[state]);
    }
    return flatList(result);
}

} // namespace lorimel
